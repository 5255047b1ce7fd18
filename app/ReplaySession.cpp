/*
 * Joins the script, the replay player and the recorder into one set of calls for a frame loop.
 * prepare picks from the options what is in use, start opens the recorder if a path was chosen,
 * beforeFrame and afterFrame wrap each frame, and finish turns the outcome into an exit status.
 * When rerecording, player and recorder run side by side.
 */
#include "ReplaySession.h"

#include <cstdio>
#include <filesystem>

#include "CommandLine.h"

bool ReplaySession::prepare(CommandLine& cl, bool window) {
    if (!cl.script.empty()) {
        if (!m_Script.load(cl.script)) {
            std::fprintf(stderr, "bubblejars: %s\n", m_Script.error().c_str());
            return false;
        }
        m_HasScript = true;
    }
    if (!cl.replay.empty()) {
        m_Replay = std::make_unique<ReplayPlayer>();
        if (!m_Replay->load(cl.replay)) {
            std::fprintf(stderr, "bubblejars: %s\n", m_Replay->error().c_str());
            return false;
        }
        if (!m_Replay->applyTo(cl)) {
            std::fprintf(stderr, "bubblejars: %s\n", m_Replay->error().c_str());
            return false;
        }
        // The new recording goes to a file beside the old one (`a.replay.rerecord`), which stays
        // whole until finish renames the new one over it.
        if (cl.rerecord) {
            m_RerecordTarget = cl.replay;
            m_RecordPath = cl.replay + ".rerecord";
        }
        // Returning here means a replay ignores `record` and starts no flight recording.
        return true;
    }
    if (!cl.record.empty()) {
        m_RecordPath = cl.record;
    } else if (window && !cl.noRecord) {
        m_RecordPath = ReplayRecorder::flightRecorderPath();
    }
    return true;
}

bool ReplaySession::start(const CommandLine& cl) {
    if (m_RecordPath.empty()) return true;
    m_Recorder = std::make_unique<ReplayRecorder>();
    std::string error;
    if (!m_Recorder->open(m_RecordPath, error)) {
        std::fprintf(stderr, "bubblejars: %s\n", error.c_str());
        m_Recorder.reset();
        // A flight recording that cannot be written does not stop the game; --record does.
        return !cl.record.empty() ? false : true;
    }
    if (cl.record.empty() && m_RerecordTarget.empty())
        std::printf("bubblejars: recording this run to %s (--no-record turns it off)\n",
                    m_RecordPath.c_str());
    // Must come before start, which writes the preamble ahead of the header.
    if (!m_RerecordTarget.empty()) m_Recorder->setPreamble(m_Replay->comments());
    m_Recorder->start(cl);
    return true;
}

float ReplaySession::beforeFrame(unsigned long framesRun, float dt) {
    if (m_HasScript) {
        m_Script.feed(framesRun);
        if (m_Script.dt()) dt = *m_Script.dt();
    }
    // The replay's step wins over the script's, and the script's over the caller's; the recorder
    // is given the final value.
    if (m_Replay) dt = m_Replay->beforeFrame(framesRun);
    if (m_Recorder) m_Recorder->beforeFrame(dt);
    return dt;
}

bool ReplaySession::afterFrame(unsigned long framesRun) {
    if (m_Recorder) m_Recorder->afterFrame();
    // When rerecording, differences are counted but do not stop the run, since the new file is
    // meant to hold the new hashes.
    if (m_Replay && !m_Replay->check(framesRun, !m_RerecordTarget.empty())) m_Stopped = true;
    return !m_Stopped;
}

int ReplaySession::finish(int status, unsigned long framesRun) {
    // Closes the recording first, so the rename below moves a finished file.
    if (m_Recorder) m_Recorder->finish();
    if (!m_Replay) return status;
    if (!m_RerecordTarget.empty()) {
        std::error_code error;
        std::filesystem::rename(m_RecordPath, m_RerecordTarget, error);
        if (error) {
            std::fprintf(stderr, "bubblejars: %s could not replace %s\n", m_RecordPath.c_str(),
                         m_RerecordTarget.c_str());
            return 1;
        }
        std::printf("replay: rerecorded %s: %lu frames, %d hashes matched, %d differed\n",
                    m_RerecordTarget.c_str(), framesRun, m_Replay->matched(), m_Replay->differed());
        return status;
    }
    // A replay that differed ends with status 1, whatever status came in.
    if (m_Stopped) return 1;
    std::printf(
        "replay: %lu frames, %d hashes match%s\n", framesRun, m_Replay->matched(),
        m_Replay->cutShort() ? " (the recording was cut short; played to its last line)" : "");
    return status;
}

ReplaySession::~ReplaySession() {
    // Also covers a prepare that failed: without a scratch path the call does nothing.
    if (m_Replay) m_Replay->removeScratchStore();
}
