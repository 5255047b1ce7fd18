#pragma once

#include <memory>
#include <string>

#include "ReplayPlayer.h"
#include "ReplayRecorder.h"
#include "ScriptPlayer.h"

struct CommandLine;

// What the frame loops feed and record around each frame: the script, the replay played
// back, the replay recorded (--record, the window's flight recorder, --rerecord).
class ReplaySession {
  public:
    // Before the engine is configured: reads the script or replay, puts a replay's start in
    // the options. False (with the reason printed) when the program must stop with status 2.
    bool prepare(CommandLine& cl, bool window);
    // After the store is ready, before the first screen is built.
    bool start(const CommandLine& cl);
    bool replaying() const { return m_Replay != nullptr; }
    // Before each frame: feeds what is due and returns the frame's step.
    float beforeFrame(unsigned long framesRun, float dt);
    // After each frame; false once the run must stop (a replay that differs).
    bool afterFrame(unsigned long framesRun);
    // After the last frame, while its scene still runs: the closing lines; the exit status.
    int finish(int status, unsigned long framesRun);
    // The scratch store of a replay goes once the program is done with it.
    ~ReplaySession();

  private:
    ScriptPlayer m_Script;
    bool m_HasScript = false;
    std::unique_ptr<ReplayPlayer> m_Replay;
    std::unique_ptr<ReplayRecorder> m_Recorder;
    std::string m_RecordPath;
    std::string m_RerecordTarget;
    bool m_Stopped = false;
};
