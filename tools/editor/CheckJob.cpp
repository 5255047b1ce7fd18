/*
 * Checks an edited level in a child process and carries the verdict back as lines of text over a
 * pipe. start() writes the level to a scratch file, forks and executes the checker program; on
 * that side runCheckChild() applies the rules, plays the level and prints toText(). poll() gathers
 * the output without blocking until the pipe closes, then reaps the child and rebuilds the verdict
 * with fromText(). A job holds one child, one pipe end and one scratch file at a time, and
 * cancel() releases whichever of them exist.
 */
#include "CheckJob.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ContentTables.h"
#include "LevelPlay.h"
#include "LevelRules.h"
#include "data/GuankaData.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace editor {

namespace {

double percentile(std::vector<int> v, double p) {
    std::sort(v.begin(), v.end());
    const double at = static_cast<double>(v.size() - 1) * p;
    const size_t low = static_cast<size_t>(std::floor(at));
    const size_t high = std::min(low + 1, v.size() - 1);
    return v[low] + (v[high] - v[low]) * (at - static_cast<double>(low));
}

// The report holds one record per line, so a line break inside a message would cut it into two
// records.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

}  // namespace

// Recognises the faults by the checker's wording, the second one by its beginning only. Rewording
// those messages means changing them here too.
bool emptiesTheGame(const levelcheck::Fault& fault) {
    return fault.what == "the board has no bubbles" || fault.what.rfind("\"ObjChance\" is empty", 0) == 0;
}

int CheckVerdict::wins() const {
    return static_cast<int>(std::count_if(runs.begin(), runs.end(), [](const Run& r) { return r.won; }));
}

std::vector<int> CheckVerdict::suggestedStars() const {
    std::vector<int> scores;
    for (const Run& r : runs)
        if (r.won) scores.push_back(r.score);
    if (scores.empty()) return {};
    const double median = percentile(scores, 0.5);
    // Winning scores of 1000, 2000 and 3000 give 0.6 * 1200 = 720, 2000 and max(2800, 2200) =
    // 2800, which round down to 700 / 2000 / 2800.
    const double raw[3] = {0.6 * percentile(scores, 0.1), median, std::max(percentile(scores, 0.9), 1.1 * median)};
    const int step = raw[2] > 30000 ? 500 : 100;
    std::vector<int> stars;
    for (double s : raw) stars.push_back(std::max(step, static_cast<int>(std::floor(s / step)) * step));
    // Rounding can make thresholds equal, so each is pushed at least one step above the one
    // before: a single win of 100 points gives 100 / 200 / 300.
    for (int i = 1; i < 3; ++i) stars[i] = std::max(stars[i], stars[i - 1] + step);
    return stars;
}

std::string CheckVerdict::line() const {
    const CheckVerdict& v = *this;
    std::string line;
    if (!v.error.empty()) line = "failed: " + v.error + "; ";
    line += v.faults.empty() ? "valid" : std::to_string(v.faults.size()) + " fault(s), first " + v.faults.front();
    if (v.runs.empty()) return line;
    // The score range covers lost runs as well, while `left` adds up wins only.
    int lo = v.runs.front().score, hi = lo, left = 0;
    for (const auto& r : v.runs) {
        lo = std::min(lo, r.score);
        hi = std::max(hi, r.score);
        left += r.won ? r.shotsLeft : 0;
    }
    line += "; won " + std::to_string(v.wins()) + "/" + std::to_string(v.runs.size());
    // Whole-number mean: 7 shots left over 2 wins shows 3. Without a win a dash avoids dividing by
    // zero.
    line += ", shots left " + (v.wins() ? std::to_string(left / v.wins()) : std::string("-")) + " (mean of wins)";
    line += ", score " + std::to_string(lo) + "-" + std::to_string(hi);
    const auto capped = std::count_if(v.runs.begin(), v.runs.end(), [](const auto& r) { return r.capped; });
    if (capped)
        line += ", " + std::to_string(capped) + " of " + std::to_string(v.runs.size()) +
                " stopped at the frame cap undecided";
    const std::vector<int> st = v.suggestedStars();
    if (!st.empty())
        line += ", suggested stars " + std::to_string(st[0]) + " / " + std::to_string(st[1]) + " / " +
                std::to_string(st[2]);
    return line;
}

std::string CheckVerdict::toText() const {
    std::string out;
    if (!error.empty()) out += "error " + oneLine(error) + "\n";
    for (const std::string& f : faults) out += "fault " + oneLine(f) + "\n";
    for (const Run& r : runs)
        out += "run " + std::to_string(r.won) + " " + std::to_string(r.capped) + " " + std::to_string(r.score) + " " +
               std::to_string(r.shotsLeft) + "\n";
    // The closing "end" lets fromText() tell a complete report from one cut short.
    return out + "end\n";
}

CheckVerdict CheckVerdict::fromText(const std::string& text) {
    CheckVerdict v;
    std::istringstream in(text);
    std::string line;
    bool ended = false;
    while (std::getline(in, line)) {
        if (line.rfind("fault ", 0) == 0) {
            v.faults.push_back(line.substr(6));
        } else if (line.rfind("error ", 0) == 0) {
            v.error = line.substr(6);
        } else if (line.rfind("run ", 0) == 0) {
            Run r;
            int won = 0, capped = 0;
            // The offset 4 skips "run "; a line without all four numbers is dropped.
            if (std::sscanf(line.c_str() + 4, "%d %d %d %d", &won, &capped, &r.score, &r.shotsLeft) != 4) continue;
            r.won = won != 0;
            r.capped = capped != 0;
            v.runs.push_back(r);
        } else if (line == "end") {
            ended = true;
        }
    }
    // An error the child reported itself is kept, being more precise than this one.
    if (!ended && v.error.empty()) v.error = "the check ended before its verdict";
    return v;
}

namespace {
std::string& program() {
    static std::string path = "/proc/self/exe";
    return path;
}
}  // namespace

void CheckJob::setProgram(const std::string& path) { program() = path.empty() ? "/proc/self/exe" : path; }

CheckJob::~CheckJob() { cancel(); }

bool CheckJob::start(int level, const std::string& levelText, const std::string& assetRoot, std::string& error) {
    // A job follows one child only, so an earlier check is stopped and its scratch file removed
    // first.
    cancel();
    char name[] = "/tmp/bubblejars-check-XXXXXX";
    // mkstemp() writes the chosen name into the array, which therefore cannot be a string literal.
    const int fd = mkstemp(name);
    if (fd < 0) return error = "no scratch file for the check", false;
    const bool wrote = ::write(fd, levelText.data(), levelText.size()) == static_cast<ssize_t>(levelText.size());
    ::close(fd);
    // Stored before the failure checks below, so that cancel() deletes the file on those paths.
    m_File = name;
    int pipeFds[2];
    if (!wrote || ::pipe(pipeFds) != 0) {
        cancel();
        return error = "the check could not start", false;
    }
    const std::string levelArg = std::to_string(level);
    const std::string exe = program();
    std::fflush(nullptr);  // the child must not inherit half-written lines
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        cancel();
        return error = "the check could not start", false;
    }
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // Set after the fork, so only the child gets the dummy drivers and the editor's
        // environment stays as it was.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::execl(exe.c_str(), "bubblejars", "--headless", "--check-edit", m_File.c_str(), "--edit", levelArg.c_str(),
                "--assets", assetRoot.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl() failed. Standard output is already the pipe, so these lines
        // arrive in poll() as an ordinary report.
        std::printf("error the check program could not run\nend\n");
        std::fflush(stdout);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent has just closed its copy of the write end; while that stayed open, read() would
    // never report end of file.
    m_Fd = pipeFds[0];
    ::fcntl(m_Fd, F_SETFL, ::fcntl(m_Fd, F_GETFL) | O_NONBLOCK);
    m_Pid = pid;
    m_Output.clear();
    return true;
}

bool CheckJob::poll(CheckVerdict& verdict) {
    if (m_Pid <= 0) return false;
    char buf[4096];
    bool closed = false;
    for (;;) {
        const ssize_t n = ::read(m_Fd, buf, sizeof buf);
        if (n > 0) {
            // A verdict is a few kilobytes; anything far past that is not one.
            if (m_Output.size() < (1u << 20)) m_Output.append(buf, static_cast<size_t>(n));
            // Bytes past the limit are still read and dropped, because a child blocked on a full
            // pipe would never finish.
            continue;
        }
        if (n == 0) closed = true;
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    // An empty pipe with the child still writing ends here; the next poll() goes on from the
    // output kept so far.
    if (!closed) return false;
    int status = 0;
    ::waitpid(m_Pid, &status, 0);
    m_Pid = -1;
    ::close(m_Fd);
    m_Fd = -1;
    verdict = CheckVerdict::fromText(m_Output);
    // An error from the report takes precedence over the exit status.
    if (verdict.error.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        verdict.error = "the check stopped (status " + std::to_string(status) + ")";
    std::remove(m_File.c_str());
    m_File.clear();
    return true;
}

// Can be called repeatedly, as each resource is reset once released. Waiting after the signal
// keeps the child from remaining a zombie.
void CheckJob::cancel() {
    if (m_Pid > 0) {
        ::kill(m_Pid, SIGTERM);
        ::waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = -1;
    if (!m_File.empty()) std::remove(m_File.c_str());
    m_File.clear();
}

int runCheckChild(const std::string& file, int level) {
    std::string text, error;
    if (!engine::FileUtils::readNamedFile(file, engine::FileUtils::kMaxTextBytes, text, error)) {
        std::fprintf(stderr, "bubblejars: %s: %s\n", file.c_str(), error.c_str());
        return 2;
    }
    CheckVerdict verdict;
    // The runs keep no record: the player's progress is not the check's business.
    engine::UserDefault::setStorePath(":memory:");
    // Registers the edited text under the level's own path, because playLevel() gets only the
    // level number. This has to come before the play.
    engine::FileUtils::getInstance()->setOverride(GuankaData::levelPath(level), text);
    const levelcheck::ContentTables tables = levelcheck::ContentTables::load();
    const levelcheck::LevelReport report = levelcheck::checkLevelText(level, text, tables);
    bool playable = report.parsed && report.bubbles > 0;
    for (const levelcheck::Fault& f : report.faults) {
        verdict.faults.push_back(std::string(levelcheck::ruleName(f.rule)) + ": " + f.what);
        using levelcheck::Rule;
        // These faults leave no board worth playing; with others, such as a goal or star fault,
        // the runs still take place.
        if (f.rule == Rule::Parse || f.rule == Rule::Cell || f.rule == Rule::DuplicateCell ||
            f.rule == Rule::UnknownKey || f.rule == Rule::Gem || emptiesTheGame(f))
            playable = false;
    }
    if (playable) {
        const levelcheck::PlaySummary summary = levelcheck::playLevel(level, CheckJob::kSeeds);
        for (const levelcheck::PlayRun& run : summary.runs)
            verdict.runs.push_back({run.won, run.capped, run.score, std::max(0, report.shots - run.shotsUsed)});
        if (summary.runs.empty()) verdict.error = "the level's scene did not start";
    }
    const std::string out = verdict.toText();
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    // Faults in the level still exit with 0: a non-zero status tells poll() that the check itself
    // failed.
    return 0;
}

}  // namespace editor
