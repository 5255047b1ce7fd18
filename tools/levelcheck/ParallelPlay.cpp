/*
 * Plays every seed of the given levels in a pool of forked processes and gathers the runs by
 * level. The parent gives each child one "level seed" line over a pipe, polls for the answers,
 * files each run under its seed and hands that child its next piece of work. encodeSummary writes
 * the answer in the child and decodeSummary reads it in the parent, so the two must agree on field
 * order. A child that fails to start, ends early or answers wrongly fails the whole batch, and the
 * other children are killed.
 */
#include "ParallelPlay.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sstream>

#include "LevelPlay.h"

namespace levelcheck {

namespace {

// A write may take only part of the text, so it goes on from where the last one stopped; an
// interrupted write is tried again.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads up to a newline; false at the end of the pipe before one.
bool readLine(int fd, std::string& buffer, std::string& line) {
    // The buffer is searched before reading, because an earlier read may have brought in more than
    // one line. What follows the newline stays for the next call, so each pipe needs a buffer of
    // its own.
    for (;;) {
        size_t end = buffer.find('\n');
        if (end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            return true;
        }
        char chunk[4096];
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

// The child: reads "level seed" a line, plays it and answers with the run (none when the
// level cannot be run); level 0 ends it.
[[noreturn]] void childLoop(int commands, int results, AutoPlayer::Style style) {
    std::string buffer;
    std::string line;
    while (readLine(commands, buffer, line)) {
        int level = 0;
        long seed = 0;
        // The closing "0" line holds a single number, so sscanf returns 1 and the loop ends here.
        if (std::sscanf(line.c_str(), "%d %ld", &level, &seed) != 2 || level <= 0) break;
        PlaySummary summary;
        if (std::optional<PlayRun> run = playSeed(level, seed, style)) summary.runs.push_back(*run);
        // An answer goes out even without a run: level 12 then gives "12 0". The parent waits for
        // one line per command.
        if (!writeAll(results, std::to_string(level) + " " + encodeSummary(summary) + "\n")) break;
    }
    // The parent's copies of the engine and the output buffers are not this process's to flush.
    ::_exit(0);
}

struct Child {
    pid_t pid = -1;
    int commands = -1;
    int results = -1;
    int level = 0;  // the level it plays, 0 when idle
    long seed = 0;
    std::string buffer;
};

// Resetting both to -1 makes a second call do nothing.
void closeChild(Child& child) {
    if (child.commands >= 0) ::close(child.commands);
    if (child.results >= 0) ::close(child.results);
    child.commands = child.results = -1;
}

bool startChild(Child& child, std::vector<Child>& others, AutoPlayer::Style style) {
    int down[2];
    int up[2];
    if (::pipe(down) != 0) return false;
    if (::pipe(up) != 0) {
        ::close(down[0]);
        ::close(down[1]);
        return false;
    }
    // Output still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {down[0], down[1], up[0], up[1]}) ::close(fd);
        return false;
    }
    if (pid == 0) {
        // The child inherits the parent's ends of the pipes to children started earlier. If it
        // kept them open, those children would not see their command pipe end when the parent
        // closes it.
        for (Child& other : others) closeChild(other);
        ::close(down[1]);
        ::close(up[0]);
        childLoop(down[0], up[1], style);
    }
    ::close(down[0]);
    ::close(up[1]);
    child.pid = pid;
    child.commands = down[1];
    child.results = up[0];
    return true;
}

}  // namespace

// The number of runs, then eight numbers for each, all separated by spaces; a summary without runs
// is just "0".
std::string encodeSummary(const PlaySummary& summary) {
    std::string text = std::to_string(summary.runs.size());
    for (const PlayRun& r : summary.runs) {
        for (long long value : {static_cast<long long>(r.seed), static_cast<long long>(r.won),
                                static_cast<long long>(r.capped), static_cast<long long>(r.score),
                                static_cast<long long>(r.shotsUsed), static_cast<long long>(r.goalGained),
                                static_cast<long long>(r.goalTarget), static_cast<long long>(r.frames)})
            text += " " + std::to_string(value);
    }
    return text;
}

// On false the summary may already hold some of the runs.
bool decodeSummary(const std::string& line, PlaySummary& summary) {
    std::istringstream in(line);
    size_t count = 0;
    if (!(in >> count) || count > 1000) return false;
    summary.runs.clear();
    for (size_t i = 0; i < count; ++i) {
        PlayRun r;
        int won = 0;
        int capped = 0;
        if (!(in >> r.seed >> won >> capped >> r.score >> r.shotsUsed >> r.goalGained >> r.goalTarget >> r.frames))
            return false;
        r.won = won != 0;
        r.capped = capped != 0;
        summary.runs.push_back(r);
    }
    std::string rest;
    // Anything left after the announced runs makes the line invalid.
    return !(in >> rest);
}

bool playLevelsInParallel(const std::vector<int>& levels, const std::map<int, int>& rowsOf, SeedRange seeds,
                          AutoPlayer::Style style, int jobs, std::map<int, PlaySummary>& out, std::string& error) {
    // Each seed of each level is one piece of work; the deepest fields take longest, so they
    // start first and no long level is left for last.
    struct Work {
        int level;
        long seed;
    };
    std::vector<Work> queue;
    // Work is taken from the back of the queue, so pushing the seeds from last to first makes a
    // level's lowest seed play first.
    for (int level : levels)
        for (long seed = seeds.last; seed >= seeds.first; --seed) queue.push_back({level, seed});
    auto rows = [&](int level) {
        auto it = rowsOf.find(level);
        // A level of unknown depth counts as 0 rows, sorts to the front and is played last.
        return it == rowsOf.end() ? 0 : it->second;
    };
    std::stable_sort(queue.begin(), queue.end(), [&](const Work& a, const Work& b) { return rows(a.level) < rows(b.level); });
    // One slot per seed for each level; a slot stays empty when the level could not be run with
    // that seed.
    std::map<int, std::vector<std::optional<PlayRun>>> runs;
    // A child that died must not kill the parent with SIGPIPE.
    struct sigaction ignore {};
    struct sigaction previous {};
    // Forked children inherit this too, so a write to a closed pipe returns an error there instead
    // of ending them by signal.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);

    // No more children than pieces of work: 8 jobs for 3 pieces start 3. The inner max keeps the
    // upper bound at 1 for an empty queue, as clamp needs it no lower than the lower bound. The
    // vector does not grow later, so pointers to its elements hold.
    std::vector<Child> children(static_cast<size_t>(std::clamp(jobs, 1, std::max<int>(1, static_cast<int>(queue.size())))));
    bool ok = true;
    for (Child& child : children) {
        if (!startChild(child, children, style)) {
            error = "could not start a process to play levels in";
            ok = false;
            break;
        }
    }
    // With the queue empty the child gets "0" and is marked idle, which takes it out of the
    // polling.
    auto handOut = [&](Child& child) {
        std::string command = "0\n";
        child.level = 0;
        if (!queue.empty()) {
            child.level = queue.back().level;
            child.seed = queue.back().seed;
            queue.pop_back();
            command = std::to_string(child.level) + " " + std::to_string(child.seed) + "\n";
        }
        // A failed write is not reported here; the child's result pipe then ends and the polling
        // loop reports it.
        writeAll(child.commands, command);
    };
    if (ok)
        for (Child& child : children) handOut(child);
    while (ok) {
        std::vector<pollfd> fds;
        std::vector<Child*> busy;
        for (Child& child : children) {
            if (child.level == 0) continue;
            fds.push_back({child.results, POLLIN, 0});
            busy.push_back(&child);
        }
        if (fds.empty()) break;
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            error = "waiting for the playing processes failed";
            ok = false;
            break;
        }
        for (size_t i = 0; i < fds.size() && ok; ++i) {
            // A hang-up also sets revents, so a dead child is noticed by the read below.
            if (!fds[i].revents) continue;
            Child& child = *busy[i];
            std::string line;
            if (!readLine(child.results, child.buffer, line)) {
                error = "the process playing level " + std::to_string(child.level) + " ended without a result";
                ok = false;
                break;
            }
            const size_t space = line.find(' ');
            PlaySummary summary;
            // The answer must name the level that was handed out and carry at most one run, as a
            // command asks for one seed.
            if (space == std::string::npos || std::atoi(line.substr(0, space).c_str()) != child.level ||
                !decodeSummary(line.substr(space + 1), summary) || summary.runs.size() > 1) {
                error = "the process playing level " + std::to_string(child.level) + " sent a garbled result";
                ok = false;
                break;
            }
            std::vector<std::optional<PlayRun>>& levelRuns = runs[child.level];
            levelRuns.resize(static_cast<size_t>(seeds.count()));
            // Answers come in any order, so the seed picks the slot: with a first seed of 5, seed
            // 7 goes into slot 2.
            if (!summary.runs.empty()) levelRuns[static_cast<size_t>(child.seed - seeds.first)] = summary.runs.front();
            handOut(child);
        }
    }
    for (Child& child : children) {
        if (child.pid <= 0) continue;
        // A child may be deep in a level when another one fails; without the kill, waitpid would
        // wait for it to finish.
        if (!ok) ::kill(child.pid, SIGKILL);
        closeChild(child);
        int status = 0;
        while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    // On failure out is left untouched.
    if (!ok) return false;
    // As a serial run: a level that could not be run with some seed has no summary.
    for (auto& [level, levelRuns] : runs) {
        // The entry is made before the slots are checked, so a level with a missing run still
        // appears in out, with no runs. Otherwise the runs are added in seed order.
        PlaySummary& summary = out[level];
        for (const std::optional<PlayRun>& run : levelRuns) {
            if (!run) {
                summary.runs.clear();
                break;
            }
            summary.runs.push_back(*run);
        }
    }
    return true;
}

}  // namespace levelcheck
