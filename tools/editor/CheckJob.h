#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "LevelReport.h"

namespace editor {

// A board with no bubbles or a launcher with nothing to load: the game has nothing to play.
bool emptiesTheGame(const levelcheck::Fault& fault);

// The checker's verdict on the level being edited: its rules and the built-in player.
struct CheckVerdict {
    struct Run {
        bool won = false;
        bool capped = false;
        int score = 0;
        int shotsLeft = 0;
    };
    std::vector<std::string> faults;  // "rule: what"
    std::vector<Run> runs;
    std::string error;  // the check itself could not run

    bool valid() const { return error.empty() && faults.empty(); }
    int wins() const;
    // Star thresholds from the winning scores as tools/levels/make_levels.py takes them
    // (60 % of the 10th percentile, the median, the 90th percentile but 10 % over the
    // median; rounded down to 100, rising); empty without a win.
    std::vector<int> suggestedStars() const;

    // The verdict in one line: valid or the faults, win rate, shots left, score spread, the
    // runs the frame cap stopped undecided and the suggested star thresholds.
    std::string line() const;

    // The child's report, one line each: "fault RULE\tWHAT", "run WON CAPPED SCORE SHOTSLEFT".
    std::string toText() const;
    static CheckVerdict fromText(const std::string& text);
};

// Runs the check of a level text in a child process (a fresh copy of this program with
// --check-edit), so the editor keeps drawing while the built-in player plays 10 seeds.
class CheckJob {
public:
    static constexpr int kSeeds = 10;

    CheckJob() = default;
    ~CheckJob();
    CheckJob(const CheckJob&) = delete;
    CheckJob& operator=(const CheckJob&) = delete;

    // False with `error` when the child cannot start.
    bool start(int level, const std::string& levelText, const std::string& assetRoot, std::string& error);
    // Reads what the child wrote so far; true once it has ended and `verdict` is filled.
    bool poll(CheckVerdict& verdict);
    bool running() const { return m_Pid > 0; }
    // Stops a check that is no longer wanted.
    void cancel();
    // The program the child runs (default: this one); tests name another.
    static void setProgram(const std::string& path);

private:
    pid_t m_Pid = -1;
    int m_Fd = -1;
    std::string m_Output;
    std::string m_File;
};

// The child's side: checks the level in `file` as level `level` of the current asset root
// and writes the verdict to stdout. Returns the exit status.
int runCheckChild(const std::string& file, int level);

}  // namespace editor
