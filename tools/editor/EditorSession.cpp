/*
 * Runs one editing session: it loads a level into the model and plays, checks, saves or shares it
 * as edited. start() creates the single session and finish() destroys it; between them
 * EditorScreen reaches it through get(), calls its actions and draws its status and verdict.
 * Playing puts the edited text in place of the level file through a FileUtils override, and
 * backToEditor() removes that again. The check runs in the background and is collected by polling.
 */
#include "EditorSession.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "EditorScreen.h"
#include "LevelLaunch.h"
#include "LevelRules.h"
#include "LevelLink.h"
#include "LevelWriter.h"
#include "data/GuankaData.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SdlWindow.h"
#include "engine/scene/Scene.h"

namespace {

// Holds null before start() and after finish(), so get() can return null.
std::unique_ptr<EditorSession>& instance() {
    static std::unique_ptr<EditorSession> session;
    return session;
}

}  // namespace

EditorSession* EditorSession::get() { return instance().get(); }

engine::Scene* EditorSession::start(int level, const std::string& out) {
    // Replaces any earlier session. The level and the output folder are set before savePath()
    // needs them, and the screen's scene is made last because its init() reads the model.
    instance() = std::make_unique<EditorSession>();
    EditorSession* s = instance().get();
    s->m_Level = level;
    s->m_Out = out;
    s->m_Model = std::make_unique<editor::EditorModel>(levelcheck::ContentTables::load());
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Earlier work saved into --out comes before the asset folder's file, so a second
    // session goes on from it instead of overwriting it with the original.
    const std::string saved = s->savePath(false);
    const std::string shipped = files->getAssetRoot() + "/" + GuankaData::levelPath(level);
    // Kept as the text that save() later compares the file with, to notice a change made by
    // someone else.
    s->m_SavedText = readFile(saved);
    const bool fromOut = !out.empty() && !s->m_SavedText.empty();
    const std::string path = fromOut ? saved : shipped;
    const std::string relative = GuankaData::levelPath(level);
    const std::string text = fromOut                         ? s->m_SavedText
                             : files->isFileExist(relative) ? files->getStringFromFile(relative)
                                                            : std::string();
    GuankaData data;
    // Without usable text the model stays as constructed, an empty start for a new level.
    if (!text.empty() && data.loadFromText(text, path)) {
        s->m_Model->load(data);
        s->status = "Level " + std::to_string(level) + " opened from " + path;
    } else {
        s->status = "Level " + std::to_string(level) + " is new: paint from row 0";
    }
    std::printf("editor: %s\n", s->status.c_str());
    return EditorScreen::scene();
}

// A missing file and an empty one both give an empty string, which the callers take as nothing
// saved. Binary mode keeps the bytes as they are, since save() compares them exactly.
std::string EditorSession::readFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "";
    std::string text;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
}

void EditorSession::finish(bool waitForCheck) {
    EditorSession* s = instance().get();
    if (!s) return;
    // The callback scheduled by play() holds a pointer to this session, so it has to go before the
    // session is destroyed.
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(s);
    // A scripted session waits for a running check, so it always ends with its verdict; a
    // window being closed stops it rather than hang there.
    if (!waitForCheck && s->m_Check.running()) {
        s->m_Check.cancel();
        std::printf("editor: the running check was stopped\n");
    }
    // Polls every tenth of a second, 12000 times at most, so the wait ends after about 20 minutes
    // even if the check does not.
    for (int waited = 0; s->m_Check.running() && waited < 20 * 60 * 10; ++waited) {
        if (!s->pollCheck()) usleep(100000);
    }
    if (s->m_HasVerdict) std::printf("editor: check: %s\n", s->verdictLine().c_str());
    std::printf("editor: %s\n", s->status.c_str());
    instance().reset();
}

std::string EditorSession::verdictLine() const { return m_Verdict.line(); }

void EditorSession::play() {
    // The game trusts its level files; a level it could trip over is not played, so the
    // edit is never lost to a crash.
    for (const levelcheck::Fault& f : m_Model->check().faults) {
        using levelcheck::Rule;
        // Only these faults stop the game from starting. A level with other faults can still be
        // tried out, though save() would keep it as a draft and share() refuses it.
        const bool unsafe = f.rule == Rule::Cell || f.rule == Rule::DuplicateCell || f.rule == Rule::UnknownKey ||
                            f.rule == Rule::Gem || editor::emptiesTheGame(f);
        if (!unsafe) continue;
        status = "Not played (" + std::string(levelcheck::ruleName(f.rule)) + "): " + f.what;
        return;
    }
    const std::string path = GuankaData::levelPath(m_Level);
    // The override is set before the level scene is made, so that the game reads the edited text
    // under the usual path. The file on disk is not touched.
    engine::FileUtils::getInstance()->setOverride(path, editor::writeLevel(m_Model->level()));
    engine::Scene* scene = makeLevelScene(m_Level);
    scene->addChild(EditorScreen::backButton(), 100000);
    m_Playing = true;
    m_PlayScene = scene;
    // The watch does not react until the play scene has been seen running. Otherwise it could
    // still find the editor's scene on its first call and go straight back.
    m_PlaySceneShown = false;
    std::printf("editor: playing level %d as edited\n", m_Level);
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(scene);
    // The game's own dialogs may leave the level for another scene (the map, a replay);
    // the editor then comes back instead of leaving the edit behind an unreachable screen.
    director->getScheduler()->scheduleUpdate(this, 0, [this](float) { watchPlay(); }, false);
}

void EditorSession::watchPlay() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running == m_PlayScene.get()) {
        m_PlaySceneShown = true;
    } else if (m_PlaySceneShown) {
        backToEditor();
    }
}

void EditorSession::backToEditor() {
    // Both the button and watchPlay() can lead here; the second call finds the flag cleared and
    // does nothing.
    if (!m_Playing) return;
    m_Playing = false;
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    m_PlayScene = nullptr;
    // From here on the level's path leads to the real file again. The model was not changed by
    // playing, and the new screen draws from it.
    engine::FileUtils::getInstance()->clearOverride(GuankaData::levelPath(m_Level));
    status = "Back from play; the edit is as it was";
    std::printf("editor: back from play\n");
    engine::Director::getInstance()->replaceScene(EditorScreen::scene());
}

void EditorSession::startCheck() {
    std::string error;
    // Cleared before the start, so an old verdict is not shown for a new check, even one that
    // fails to start.
    m_HasVerdict = false;
    // The check receives the level as text written at this moment, so edits made while it runs are
    // not part of its verdict.
    if (!m_Check.start(m_Level, editor::writeLevel(m_Model->level()), engine::FileUtils::getInstance()->getAssetRoot(),
                       error)) {
        status = "Check: " + error;
        return;
    }
    status = "Checking: the rules and the built-in player on " + std::to_string(editor::CheckJob::kSeeds) + " seeds...";
}

// Returns true when a verdict has just been collected, which tells the screen to redraw and
// finish() to stop sleeping.
bool EditorSession::pollCheck() {
    if (!m_Check.running() || !m_Check.poll(m_Verdict)) return false;
    m_HasVerdict = true;
    status = m_Verdict.valid() ? "Check: the level is valid" : "Check: the level has faults";
    return true;
}

// Level 12 gives "/Level/Level_12.json" under the output folder, or under the asset root if none
// was set; its draft is "Level_12.draft.json" beside it.
std::string EditorSession::savePath(bool draft) const {
    const std::string root = m_Out.empty() ? engine::FileUtils::getInstance()->getAssetRoot() : m_Out;
    std::string name = "Level_" + std::to_string(m_Level) + (draft ? ".draft.json" : ".json");
    return root + "/Level/" + name;
}

// Returns true only when the real level file was written. A level with faults goes to the draft
// file and returns false, and the model keeps its unsaved state.
bool EditorSession::save() {
    const levelcheck::LevelReport report = m_Model->check();
    const bool draft = !report.valid();
    const std::string path = savePath(draft);
    std::string error;
    const std::string text = editor::writeLevel(m_Model->level());
    // Another editor (or a hand) saved the file since this one read it: say so once, and
    // overwrite only when Save is tapped again.
    if (!draft && !m_OverwriteAllowed) {
        const std::string onDisk = readFile(path);
        // A file that already equals the new text is no conflict, as nothing would be lost. A
        // missing file reads as empty and passes too.
        if (!onDisk.empty() && onDisk != m_SavedText && onDisk != text) {
            m_OverwriteAllowed = true;
            status = "Not saved: " + path + " changed since this editor opened it (another editor?); Save again to overwrite it";
            return false;
        }
    }
    if (!editor::writeFileAtomically(path, text, error)) {
        status = "Save failed: " + error;
        return false;
    }
    if (draft) {
        status = "Saved as a draft (" + std::string(levelcheck::ruleName(report.faults.front().rule)) +
                 ": " + report.faults.front().what + "): " + path;
    } else {
        // The new text becomes the one to compare with, and the permission to overwrite ends, so a
        // later outside change is reported again.
        m_Model->markSaved();
        m_SavedText = text;
        m_OverwriteAllowed = false;
        status = "Saved " + path;
    }
    return !draft;
}

// Only a valid level gets a link. The link is printed in either case, so it can still be copied
// from the output where there is no clipboard.
bool EditorSession::share() {
    const levelcheck::LevelReport report = m_Model->check();
    if (!report.valid()) {
        status = "Not shared (" + std::string(levelcheck::ruleName(report.faults.front().rule)) +
                 "): " + report.faults.front().what;
        return false;
    }
    std::string error;
    const std::string link = levelcheck::LevelLink::encode(editor::writeLevel(m_Model->level()), &error);
    if (link.empty()) {
        status = "Not shared: " + error;
        return false;
    }
    const std::string page = std::string(levelcheck::LevelLink::kPagePrefix) + link;
    const std::string size = std::to_string(page.size()) + " characters";
    if (engine::SdlWindow::setClipboardText(page)) {
        status = "Link copied to the clipboard (" + size + ")";
    } else {
        status = "Link (" + size + ") printed: no clipboard here";
    }
    std::printf("editor: link: %s\n", page.c_str());
    return true;
}

// True means the window may close now. With unsaved edits it returns false and asks; once Save or
// Discard has succeeded, m_CloseAgreed lets the next call through.
bool EditorSession::requestClose() {
    if (m_CloseAgreed || !m_Model->dirty()) return true;
    if (m_Playing) backToEditor();
    // Set before the refresh, because rebuild() draws the question only while this flag is on.
    m_AskingClose = true;
    if (EditorScreen* screen = EditorScreen::running()) screen->refresh();
    return false;
}

// Nothing is closed here; the answer just decides what requestClose() returns next. A draft does
// not count as saved, so the editor stays open with the fault in its status.
void EditorSession::answerClose(CloseAnswer answer) {
    m_AskingClose = false;
    if (answer == CloseAnswer::Cancel) {
        status = "Closing cancelled";
    } else if (answer == CloseAnswer::Discard) {
        m_CloseAgreed = true;
        std::printf("editor: closed; unsaved edits discarded\n");
    } else if (save()) {
        m_CloseAgreed = true;
    } else {
        // Not saved (a draft, a failed write): the editor stays open with the reason shown.
        status += "; not closed";
    }
}
