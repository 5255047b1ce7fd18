#pragma once

#include <cstdio>
#include <string>

struct CommandLine;

// `--record FILE` and the window's flight recorder: writes the run as a replay while it goes
// (docs/cli.md, Replays). Every input is heard where it enters (the touch and key dispatch,
// frame size requests, the platform's callbacks), with the number of frames run before it;
// the frame step when it changes; a state hash every couple of seconds of game time. Written
// whole lines at a time, at least twice a second of game time, so a killed run leaves a
// replay up to its last flush.
class ReplayRecorder {
  public:
    static constexpr double kHashEverySeconds = 2.0;
    static constexpr double kFlushEverySeconds = 0.5;
    static constexpr int kFlightRecordingsKept = 5;

    ~ReplayRecorder();
    // Creates the file; false (with a reason) when it cannot be written.
    bool open(const std::string& path, std::string& error);
    // Comment lines written above the header (a rerecorded replay keeps its own).
    void setPreamble(const std::string& comments) { m_Preamble = comments; }
    // The header from the options and the store as it is now, then starts listening.
    void start(const CommandLine& cl);
    // Once a frame: its step, just before it runs.
    void beforeFrame(float dt);
    // Once a frame, after it ran.
    void afterFrame();
    // The closing hash and `end`; stops listening.
    void finish();
    const std::string& path() const { return m_Path; }

    // A new file name in the data folder's replays/, the older runs beyond the last few
    // removed; empty when there is no data folder.
    static std::string flightRecorderPath();

  private:
    void line(const std::string& text);
    void writeHash();
    void flush();
    void stopListening();

    std::FILE* m_File = nullptr;
    std::string m_Path;
    std::string m_Pending;
    std::string m_Preamble;
    unsigned long m_Frames = 0;
    unsigned long m_LastHash = static_cast<unsigned long>(-1);
    float m_Dt = 0.0f;
    double m_SinceHash = 0.0;
    double m_SinceFlush = 0.0;
    bool m_Listening = false;
    bool m_Failed = false;
};
