/*
 * Plays a recording back and checks that the game takes the same course. Loading parses the text
 * and files its hash lines by frame; applyTo then moves the recorded start into the options and a
 * scratch store, so it has to follow a successful load and come before the game reads its store.
 * Around each frame, beforeFrame feeds the script and check compares hashes, both keyed by the
 * number of frames run.
 */
#include "ReplayPlayer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CommandLine.h"
#include "ScratchStore.h"
#include "StateDump.h"
#include "StateHash.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

bool ReplayPlayer::load(const std::string& path) {
    std::string text, error;
    if (!engine::FileUtils::readNamedFile(path, ScriptPlayer::kMaxFileBytes, text, error)) {
        m_Error = path + ": " + error;
        return false;
    }
    return loadText(std::move(text), path);
}

bool ReplayPlayer::loadText(std::string text, const std::string& path) {
    // A recording killed mid-write may end inside a line: that line never happened.
    const bool partialLine = !text.empty() && text.back() != '\n';
    // Cuts back to just after the last newline: "5 end\n6 ha" becomes "5 end\n", and a text with
    // no newline at all becomes empty.
    if (partialLine) text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    if (!m_Script.parse(text, path)) {
        m_Error = m_Script.error();
        return false;
    }
    // A text can parse and still have no header; then there is no recorded start for applyTo to
    // restore.
    if (!m_Script.header().present) {
        m_Error = path + ": not a replay (it must begin with `" + ScriptPlayer::kMagic + " " +
                  std::to_string(ScriptPlayer::kFormat) + "`)";
        return false;
    }
    m_Comments.clear();
    // Takes the unbroken run of `#` lines at the top; the first other line ends it, so comments
    // further down are not kept.
    for (size_t start = 0; start < text.size() && text[start] == '#';) {
        const size_t end = text.find('\n', start);
        m_Comments += text.substr(start, end - start) + "\n";
        start = end == std::string::npos ? text.size() : end + 1;
    }
    m_Path = path;
    bool ended = false;
    for (const ScriptPlayer::Step& step : m_Script.steps()) {
        // Steps need no order here: the highest frame wins, whether or not an `end` is among them.
        m_Length = std::max(m_Length, step.frame);
        if (step.kind == ScriptPlayer::Kind::Hash) m_Hashes[step.frame] = step.text;
        if (step.kind == ScriptPlayer::Kind::End) ended = true;
    }
    m_CutShort = !ended;
    return true;
}

bool ReplayPlayer::applyTo(CommandLine& cl) {
    const ScriptPlayer::Header& h = m_Script.header();
    cl.seed = h.seed;
    cl.screenWidth = h.screenWidth;
    cl.screenHeight = h.screenHeight;
    cl.dt = h.dt;
    cl.level = h.level;
    // A recorded reward above zero is what turns the fake platform on. With zero it is off, and
    // the option's own amount stays as it was.
    cl.fakePlatform = h.fakeReward > 0;
    cl.fakeReward = h.fakeReward > 0 ? h.fakeReward : cl.fakeReward;
    // The recorded touches stand in for the built-in player.
    cl.autoplay = false;
    cl.campaign = false;
    // `until` can only shorten the run: for a length of 600, 200 gives 200, while 900 or a
    // negative value gives 600.
    const unsigned long until =
        cl.until >= 0 ? std::min<unsigned long>(m_Length, static_cast<unsigned long>(cl.until))
                      : m_Length;
    cl.frames = static_cast<int>(until);
    m_Scratch = ScratchStore::pathFor("replay");
    cl.save = m_Scratch;
    // A scratch file left by an earlier process with the same id goes first.
    removeScratchStore();
    // Before anything reads the store: the game caches some values when it first reads them.
    engine::UserDefault::setStorePath(m_Scratch);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Groups the writes, so the one commit result tells whether the whole recorded start reached
    // the store.
    engine::UserDefault::Batch batch("replay_start");
    for (const auto& [key, value] : m_Script.header().store) store->setStringForKey(key.c_str(), value);
    const engine::UserDefault::CommitResult written = batch.commit();
    if (!written.saved()) {
        m_Error = m_Scratch + ": the scratch store could not be written (" + written.reason + ")";
        return false;
    }
    store->takeSaveFailure();
    return true;
}

float ReplayPlayer::beforeFrame(unsigned long framesRun) {
    // Feeds first, so that a `dt` line due at this frame already sets the step returned below.
    m_Script.feed(framesRun);
    return m_Script.dt().value_or(m_Script.header().dt);
}

bool ReplayPlayer::check(unsigned long framesRun, bool keepGoing) {
    auto it = m_Hashes.find(framesRun);
    if (it == m_Hashes.end()) return true;
    const std::string replayed = StateHash::ofRunningGame().text();
    // The whole text is compared, so a difference in one part counts even if the rest agrees.
    if (replayed == it->second) {
        ++m_Matched;
        return true;
    }
    ++m_Differed;
    std::printf("replay: frame %lu differs\n  recorded %s\n  replayed %s\n", framesRun,
                it->second.c_str(), replayed.c_str());
    if (keepGoing) return true;
    writeDumps(framesRun, it->second, replayed);
    return false;
}

void ReplayPlayer::writeDumps(unsigned long frame, const std::string& recorded,
                              const std::string& replayed) const {
    // The recording holds the hashes, not the whole state: its dump is the recorded parts.
    auto parts = [](const std::string& text) {
        std::istringstream in(text);
        std::string combined, name, value, json;
        in >> combined;
        // The object is left open: the callers append the frame, and for the replayed side the
        // state, before the closing brace.
        json = "{\"hash\": \"" + combined + "\"";
        while (in >> name >> value) {
            // A value of 16 characters is taken for a hash and quoted; a shorter one such as 120
            // goes in bare.
            const bool hash = value.size() == 16;
            json += ", \"" + name + "\": " + (hash ? "\"" + value + "\"" : value);
        }
        return json;
    };
    // Drops the replay's folder, so the dumps land in the working directory: `runs/a.replay` at
    // frame 240 gives `a.replay.frame-240.recorded.json`.
    const std::string base =
        std::filesystem::path(m_Path).filename().string() + ".frame-" + std::to_string(frame);
    const std::string recordedPath = base + ".recorded.json";
    const std::string replayedPath = base + ".replayed.json";
    std::ofstream(recordedPath) << parts(recorded) << ", \"frame\": " << frame << "}\n";
    std::ofstream(replayedPath) << parts(replayed) << ", \"frame\": " << frame
                                << ", \"state\": " << StateDump::toJson() << "}\n";
    std::printf("  dumps: %s, %s\n", recordedPath.c_str(), replayedPath.c_str());
}

void ReplayPlayer::removeScratchStore() const {
    // Until applyTo has chosen a path there is nothing to remove, and the store instance is left
    // alone.
    if (m_Scratch.empty()) return;
    engine::UserDefault::destroyInstance();
    ScratchStore::remove(m_Scratch);
}
