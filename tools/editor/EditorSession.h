#pragma once

#include <memory>
#include <string>

#include "CheckJob.h"
#include "EditorModel.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

// `--edit N`: the level being edited lives here, across the editor screen and the game
// scene that Play runs, so returning from play finds the edit as it was.
class EditorSession {
public:
    static EditorSession* get();
    // Opens level N and returns the editor's scene. `out` is the folder Save writes into
    // ("" : the assets); its copy of the level is opened when it has one (earlier work),
    // else the asset folder's, else a new, empty level. The status says which file.
    static engine::Scene* start(int level, const std::string& out);
    // `waitForCheck`: a running check is waited for and its verdict printed (a scripted
    // session); otherwise it is stopped (a window being closed).
    static void finish(bool waitForCheck = true);

    editor::EditorModel& model() { return *m_Model; }
    int level() const { return m_Level; }

    // Runs the level as it stands in the game scene of --level, with a button back.
    void play();
    void backToEditor();
    bool playing() const { return m_Playing; }

    void startCheck();
    // Called every frame by the editor screen; true when a verdict has just come in.
    bool pollCheck();
    bool checking() const { return m_Check.running(); }
    bool hasVerdict() const { return m_HasVerdict; }
    const editor::CheckVerdict& verdict() const { return m_Verdict; }
    // The verdict in one line: valid or the faults, win rate, shots left, score spread and
    // the suggested star thresholds.
    std::string verdictLine() const;

    // Writes Level/Level_N.json, or Level/Level_N.draft.json beside it when the checker
    // rejects the level; the status says which.
    bool save();
    std::string savePath(bool draft) const;

    // The editor's Share: the level through the checker's rules, then its link on the
    // clipboard (or on stdout without one); the status gives its length.
    bool share();

    // Closing the editor: true when it may close now; with unsaved edits it asks first
    // (Save / Discard / Cancel on the editor screen) and says false.
    bool requestClose();
    enum class CloseAnswer { Save, Discard, Cancel };
    void answerClose(CloseAnswer answer);
    bool askingClose() const { return m_AskingClose; }
    // The question was answered Save (and the level saved) or Discard: the program ends.
    bool closeAgreed() const { return m_CloseAgreed; }

    std::string status;

private:
    void watchPlay();
    static std::string readFile(const std::string& path);

    std::unique_ptr<editor::EditorModel> m_Model;
    int m_Level = 0;
    std::string m_Out;
    bool m_Playing = false;
    engine::RefPtr<engine::Scene> m_PlayScene;
    bool m_PlaySceneShown = false;
    editor::CheckJob m_Check;
    editor::CheckVerdict m_Verdict;
    bool m_HasVerdict = false;
    bool m_AskingClose = false;
    bool m_CloseAgreed = false;
    // The saved file as this editor last read or wrote it, to notice another editor's save.
    std::string m_SavedText;
    bool m_OverwriteAllowed = false;
};
