#pragma once

#include <map>
#include <string>

#include "ScriptPlayer.h"

struct CommandLine;

// `--replay FILE`: plays a recorded run again from its recorded start (seed, screen, step,
// level or front end, store values in a scratch store) and checks each recorded state hash
// on the way (docs/cli.md, Replays).
class ReplayPlayer {
  public:
    // False, with `error()`, when the file cannot be read (a folder, a device, past
    // ScriptPlayer::kMaxFileBytes) or is no replay.
    bool load(const std::string& path);
    // The same for the text of a replay named `name`.
    bool loadText(std::string text, const std::string& name);
    // The comment lines the replay opens with (--rerecord keeps them).
    const std::string& comments() const { return m_Comments; }
    const ScriptPlayer& script() const { return m_Script; }
    // The recorded start in place of the options; the store becomes a scratch file that
    // holds the recorded values. False (with `error()`) when it cannot be written.
    bool applyTo(CommandLine& cl);
    // Feeds the steps due once `framesRun` frames have run; the step of the next frame.
    float beforeFrame(unsigned long framesRun);
    // After a frame: compares the hash recorded there. False on the first difference (it
    // prints the frame and both hashes and writes both dumps), unless `keepGoing`.
    bool check(unsigned long framesRun, bool keepGoing);
    // Frames the replay runs: to its `end`, or to its last line when it was cut short.
    unsigned long length() const { return m_Length; }
    bool cutShort() const { return m_CutShort; }
    int matched() const { return m_Matched; }
    int differed() const { return m_Differed; }
    // The scratch store's files go.
    void removeScratchStore() const;
    const std::string& error() const { return m_Error; }
    const std::string& scratchStorePath() const { return m_Scratch; }

  private:
    void writeDumps(unsigned long frame, const std::string& recorded,
                    const std::string& replayed) const;

    ScriptPlayer m_Script;
    std::map<unsigned long, std::string> m_Hashes;
    unsigned long m_Length = 0;
    bool m_CutShort = false;
    int m_Matched = 0;
    int m_Differed = 0;
    std::string m_Path;
    std::string m_Comments;
    std::string m_Scratch;
    std::string m_Error;
};
