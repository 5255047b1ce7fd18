/*
 * Writes a run out as a replay while it is played. open creates the file; start queues the header
 * and hooks listeners into the dispatchers, the director and the platform callbacks. From then on
 * each event becomes a line stamped with m_Frames, the frames completed so far. Lines gather in
 * m_Pending and go to the file on a flush, which the frame calls pace by game time. finish adds
 * the closing lines and closes the file, after which the frame calls do nothing.
 */
#include "ReplayRecorder.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

#include "CommandLine.h"
#include "ScriptPlayer.h"
#include "StateHash.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "platform/PlatformCallbacks.h"

#ifndef BJ_VERSION
// Stands in when the build defines no version; it ends up in the header's `version` line.
#define BJ_VERSION "unknown"
#endif

// The listeners capture `this`, so they must go before the object does. If finish was not called,
// the pending lines are still written but no `end`, and ReplayPlayer reports such a file as cut
// short.
ReplayRecorder::~ReplayRecorder() {
    stopListening();
    if (m_File) {
        flush();
        std::fclose(m_File);
    }
}

bool ReplayRecorder::open(const std::string& path, std::string& error) {
    m_File = std::fopen(path.c_str(), "w");
    if (!m_File) {
        error = path + ": cannot be written";
        return false;
    }
    m_Path = path;
    return true;
}

void ReplayRecorder::start(const CommandLine& cl) {
    if (!m_File) return;
    // Added as it is, not through line(): the comment text from ReplayPlayer already ends each
    // line with a newline.
    m_Pending += m_Preamble;
    line(std::string(ScriptPlayer::kMagic) + " " + std::to_string(ScriptPlayer::kFormat));
    line(std::string("version ") + BJ_VERSION);
    line("seed " + std::to_string(cl.seed));
    line("screen " + std::to_string(cl.screenWidth) + " " + std::to_string(cl.screenHeight));
    // The header gets the step as a float, the same value beforeFrame compares with, so an
    // unchanged step writes no `dt` line.
    m_Dt = static_cast<float>(cl.dt);
    line("dt " + ScriptPlayer::exact(m_Dt));
    line(cl.level > 0 ? "start level " + std::to_string(cl.level) : std::string("start frontend"));
    if (cl.fakePlatform) line("fake-reward " + std::to_string(cl.fakeReward));
    // Writes out the store's entries as they are before play, because ReplayPlayer::applyTo fills
    // its scratch store from these lines.
    for (const auto& [key, value] : engine::UserDefault::getInstance()->entries())
        line("store " + ScriptPlayer::encode(key) + " =" + ScriptPlayer::encode(value));
    flush();

    engine::Director* director = engine::Director::getInstance();
    using Phase = engine::TouchDispatcher::Phase;
    director->getTouchDispatcher()->setListener(
        [this](Phase phase, int id, const engine::Vec2& at) {
            // Indexed by the Phase value, so the order of the names has to follow the enum.
            static const char* const names[] = {"down", "move", "up", "cancel"};
            line(std::to_string(m_Frames) + " " + names[static_cast<int>(phase)] + " " +
                 ScriptPlayer::exact(at.x) + " " + ScriptPlayer::exact(at.y) + " " +
                 std::to_string(id));
        });
    director->getTouchDispatcher()->setWheelListener([this](const engine::Vec2& at, float points) {
        line(std::to_string(m_Frames) + " wheel " + ScriptPlayer::exact(at.x) + " " + ScriptPlayer::exact(at.y) + " " +
             ScriptPlayer::exact(points));
    });
    director->getKeypadDispatcher()->setListener([this](engine::KeypadDispatcher::Key key) {
        line(std::to_string(m_Frames) + " " + engine::KeypadDispatcher::keyName(key));
    });
    director->setFrameRequestListener([this](const engine::Size& frame) {
        line(std::to_string(m_Frames) + " resize " + std::to_string(static_cast<int>(frame.width)) +
             " " + std::to_string(static_cast<int>(frame.height)));
    });
    PlatformCallbacks::setListener([this](const std::string& productId, int amount) {
        // An empty product id marks a plain reward, recorded by its amount; otherwise the line
        // names the product and carries no amount.
        if (productId.empty()) {
            line(std::to_string(m_Frames) + " reward " + std::to_string(amount));
        } else {
            line(std::to_string(m_Frames) + " purchase " + ScriptPlayer::encode(productId));
        }
    });
    m_Listening = true;
}

void ReplayRecorder::stopListening() {
    // Both finish and the destructor come here. The flag keeps a recorder that never started, or
    // has already stopped, from clearing listeners it does not own.
    if (!m_Listening) return;
    engine::Director* director = engine::Director::getInstance();
    director->getTouchDispatcher()->setListener(nullptr);
    director->getTouchDispatcher()->setWheelListener(nullptr);
    director->getKeypadDispatcher()->setListener(nullptr);
    director->setFrameRequestListener(nullptr);
    PlatformCallbacks::setListener(nullptr);
    m_Listening = false;
}

void ReplayRecorder::beforeFrame(float dt) {
    if (!m_File) return;
    // Stamped with the count before the frame runs. Playback feeds its lines at the same point, so
    // the new step applies to the same frame.
    if (dt != m_Dt) line(std::to_string(m_Frames) + " dt " + ScriptPlayer::exact(dt));
    m_Dt = dt;
    m_SinceHash += dt;
    m_SinceFlush += dt;
}

void ReplayRecorder::afterFrame() {
    if (!m_File) return;
    // Counts the frame before a hash is written, so the hash carries the number of frames
    // completed, counting this one.
    ++m_Frames;
    // A replay longer than that would be refused: it ends here, playable.
    if (m_Frames >= ScriptPlayer::kMaxFrame) {
        engine::logLine("REPLAY", "[%s] reached %lu frames, the most a replay holds; recording stops", m_Path.c_str(),
                        m_Frames);
        finish();
        return;
    }
    // With a step of 0.25 this writes a hash every 8th frame and flushes every 2nd. The hash comes
    // first, so a flush due on the same frame takes it along.
    if (m_SinceHash >= kHashEverySeconds) {
        m_SinceHash = 0.0;
        writeHash();
    }
    if (m_SinceFlush >= kFlushEverySeconds) {
        m_SinceFlush = 0.0;
        flush();
    }
}

void ReplayRecorder::finish() {
    stopListening();
    // A second call ends here, as when the frame limit has already closed the file and the session
    // finishes later.
    if (!m_File) return;
    // Avoids two hashes for one frame. m_LastHash starts at the largest value, so a run of no
    // frames still gets its closing hash.
    if (m_LastHash != m_Frames) writeHash();
    line(std::to_string(m_Frames) + " end");
    flush();
    // Closing can report a write error that did not show earlier, so its result counts too.
    if (std::fclose(m_File) != 0) m_Failed = true;
    m_File = nullptr;
    if (m_Failed) engine::logLine("REPLAY", "[%s] could not be written whole", m_Path.c_str());
}

void ReplayRecorder::writeHash() {
    m_LastHash = m_Frames;
    line(std::to_string(m_Frames) + " hash " + StateHash::ofRunningGame().text());
}

void ReplayRecorder::line(const std::string& text) {
    m_Pending += text;
    m_Pending += '\n';
}

// Whole lines only reach the file, so a kill between flushes never leaves half a line.
void ReplayRecorder::flush() {
    if (!m_File || m_Pending.empty()) return;
    // fflush hands the lines to the system, so they outlast a killed process. A failure is
    // remembered in m_Failed and logged by finish.
    if (std::fwrite(m_Pending.data(), 1, m_Pending.size(), m_File) != m_Pending.size() ||
        std::fflush(m_File) != 0)
        m_Failed = true;
    m_Pending.clear();
}

std::string ReplayRecorder::flightRecorderPath() {
    namespace fs = std::filesystem;
    const std::string data = engine::FileUtils::getInstance()->getWritablePath();
    // An empty path makes ReplaySession::start record nothing, so the game goes on without a
    // recording.
    if (data.empty()) return "";
    const fs::path folder = fs::path(data) / "replays";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return "";
    std::vector<fs::path> runs;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const fs::path& p = entry.path();
        // Other files in the folder are neither counted nor removed.
        if (p.extension() == ".replay" && p.filename().string().rfind("run-", 0) == 0)
            runs.push_back(p);
    }
    // The names sort by time: drop the oldest so that, with the new one, the last few remain.
    std::sort(runs.begin(), runs.end());
    // Makes room for the new file: with 5 kept and 7 found, the 3 oldest go and 4 stay.
    while (runs.size() >= static_cast<size_t>(kFlightRecordingsKept)) {
        fs::remove(runs.front(), error);
        runs.erase(runs.begin());
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const long millis = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char name[64];
    std::strftime(name, sizeof name, "run-%Y%m%d-%H%M%S", &local);
    char tail[32];
    // Milliseconds are padded to three digits (7 becomes 007) to keep the names in time order; the
    // process id separates runs begun in the same millisecond.
    std::snprintf(tail, sizeof tail, "-%03ld-%ld.replay", millis, static_cast<long>(getpid()));
    return (folder / (std::string(name) + tail)).string();
}
