/*
 * Checks how a log budget limits lines per interval, using made-up times so that no test waits. A
 * helper feeds call offsets to one budget and tallies both the calls let through and the lines the
 * budget logs by itself. The table, flush and thread tests then compare those tallies with exact
 * numbers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/LogBudget.h"

namespace {

using engine::LogBudget;
using namespace std::chrono_literals;

// Counts the lines the budget lets through and the summaries it writes itself.
struct Counted {
    unsigned long allowed = 0;
    unsigned long summaries = 0;
};

// Offsets count from the clock's epoch, so successive runs on one budget share a timeline.
Counted run(LogBudget& budget, const std::vector<LogBudget::Clock::duration>& at) {
    const LogBudget::Clock::time_point start{};
    Counted counted;
    engine::setLogQuiet(true);
    for (auto offset : at) {
        const unsigned long before = engine::logLineCount();
        if (budget.take(start + offset)) ++counted.allowed;
        // The line count still rises while the log is quiet, so any growth across take() is a
        // summary.
        counted.summaries += engine::logLineCount() - before;
    }
    engine::setLogQuiet(false);
    return counted;
}

TEST(LogBudgetTest, LetsTheFirstLinesOfEachIntervalThroughAndSummarisesTheRestOnce) {
    struct Case {
        const char* what;
        std::vector<LogBudget::Clock::duration> at;
        unsigned long allowed, summaries;
    };
    // A summary comes with the first call of a later interval, so a lone burst has none. In the
    // last case 60s already opens a new interval: 3 + 3 + 1 pass, with summaries at 60s and 130s.
    const std::vector<Case> cases = {
        {"within the budget", {0s, 1s, 2s}, 3, 0},
        {"a burst in one interval", std::vector<LogBudget::Clock::duration>(1000, 5s), 3, 0},
        {"a burst, then one more an interval later", {0s, 0s, 0s, 0s, 0s, 61s}, 4, 1},
        {"nothing left out, then a new interval", {0s, 0s, 0s, 70s, 70s, 70s}, 6, 0},
        {"two crowded intervals", {0s, 0s, 0s, 0s, 60s, 60s, 60s, 60s, 60s, 130s}, 7, 2},
    };
    for (const Case& c : cases) {
        LogBudget budget("TEST", "lines", 3, 60s);
        const Counted counted = run(budget, c.at);
        EXPECT_EQ(counted.allowed, c.allowed) << c.what;
        EXPECT_EQ(counted.summaries, c.summaries) << c.what;
    }
}

TEST(LogBudgetTest, FlushWritesWhatWasLeftOutOnceAndStartsAgain) {
    LogBudget budget("TEST", "lines", 1, 60s);
    run(budget, {0s, 0s, 0s});
    engine::setLogQuiet(true);
    const unsigned long before = engine::logLineCount();
    budget.flush();
    budget.flush();
    EXPECT_EQ(engine::logLineCount(), before + 1) << "one summary, then nothing left to say";
    engine::setLogQuiet(false);
    // 1s lies within the first 60s, whose single line is spent, so only the flush can let this
    // call through.
    EXPECT_EQ(run(budget, {1s}).allowed, 1u) << "a new interval after the flush";
}

// Many threads at once: exactly the budget gets through, every other call is counted.
TEST(LogBudgetTest, CountsEveryCallFromManyThreads) {
    // An hour keeps all 16000 calls in one interval.
    LogBudget budget("TEST", "lines", 5, std::chrono::hours(1));
    std::atomic<int> allowed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) allowed += budget.take() ? 1 : 0;
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(allowed.load(), 5);
}

}  // namespace
