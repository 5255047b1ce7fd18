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
    // Opens level N from the asset folder (a new, empty level when it has no file) and
    // returns the editor's scene. `out` is the folder Save writes into ("" : the assets).
    static engine::Scene* start(int level, const std::string& out);
    static void finish();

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

    std::string status;

private:
    void watchPlay();

    std::unique_ptr<editor::EditorModel> m_Model;
    int m_Level = 0;
    std::string m_Out;
    bool m_Playing = false;
    engine::RefPtr<engine::Scene> m_PlayScene;
    bool m_PlaySceneShown = false;
    editor::CheckJob m_Check;
    editor::CheckVerdict m_Verdict;
    bool m_HasVerdict = false;
};
