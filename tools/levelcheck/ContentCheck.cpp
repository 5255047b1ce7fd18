/*
 * Checks an asset folder and gathers everything into one ContentReport: faults of the tables and
 * the level count first, then a report per level, then the rules over runs of levels. Levels that
 * pass can also be played, either on the spot inside the loop or, with more than one job,
 * collected and played together after it. In that second case the results are merged back by level
 * number, so the reports keep their level order.
 */
#include "ContentCheck.h"

#include <algorithm>
#include <map>
#include <vector>

#include "ContentTables.h"
#include "LevelPlay.h"
#include "LevelRules.h"
#include "ParallelPlay.h"
#include "SequenceRules.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"

namespace levelcheck {

namespace {

void checkLevelCount(const ContentTables& tables, ContentReport& report) {
    if (tables.levelCount == tables.levelFiles) return;
    std::string files = tables.levelFiles == 0
                            ? "there is no Level/Level_1.json"
                            : "Level_1 to Level_" + std::to_string(tables.levelFiles) + " exist";
    report.faults.push_back(
        {Rule::LevelCount,
         "UI/ui_cfg.json gives \"levelCount\" " + std::to_string(tables.levelCount) + ", but " +
             files,
         "set \"levelCount\" to " + std::to_string(tables.levelFiles) +
             ", or add the missing level files (the game counts files up to the first gap)"});
}

// Taking the larger count brings levels that are announced but have no file into the check:
// levelCount 60 with 58 files gives 1-60. With both at 0 the range is 1-0 and the loop over it
// does nothing.
LevelRange wholeRange(const ContentTables& tables, LevelRange asked) {
    if (asked.first > 0) return asked;
    return {1, std::max(tables.levelCount, tables.levelFiles)};
}

// The game's screen as the program's default window shows it.
void prepareScreen() {
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(720, 1280));
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
    director->setAnimationInterval(LevelPlaythrough::kDt);
}

}  // namespace

ContentReport checkContent(const std::string& assetFolder, LevelRange range, const PlayPlan& plan, int jobs) {
    const bool playing = plan.play;
    // Must come before the load, which reads from the current asset root.
    engine::FileUtils::getInstance()->setAssetRoot(assetFolder);
    ContentTables tables = ContentTables::load();
    ContentReport report;
    report.faults = tables.faults;
    report.levelFiles = tables.levelFiles;
    report.levelCount = tables.levelCount;
    checkLevelCount(tables, report);
    range = wholeRange(tables, range);
    if (playing) {
        prepareScreen();
        report.casualPlayer = plan.style == AutoPlayer::Style::Casual;
        report.firstSeed = plan.seeds.first;
        report.lastSeed = plan.seeds.last;
    }
    const bool parallel = playing && jobs > 1;
    std::vector<int> toPlay;
    std::map<int, int> rowsOf;
    for (int level = range.first; level <= range.last; ++level) {
        LevelReport checked = checkLevelFile(level, tables);
        // Only a sound level is played: the game would misread a faulty one.
        if (playing && checked.valid()) {
            if (parallel) {
                toPlay.push_back(level);
                rowsOf[level] = checked.rows;
            } else {
                checked.play = playLevel(level, plan.seeds, plan.style);
            }
            // Set in the parallel case too, before any result exists; the merge at the end uses
            // this flag to find the levels to fill in.
            checked.played = true;
        }
        report.levels.push_back(std::move(checked));
    }
    // Runs before the parallel results are merged, so in that mode checkSequence sees the levels
    // without their play data.
    const std::vector<Fault> sequence = checkSequence(report.levels);
    report.faults.insert(report.faults.end(), sequence.begin(), sequence.end());
    if (!parallel || toPlay.empty()) return report;
    std::map<int, PlaySummary> played;
    // On failure the report goes back without the merge: levels are still marked played, but their
    // play summaries are untouched.
    if (!playLevelsInParallel(toPlay, rowsOf, plan.seeds, plan.style, jobs, played, report.playFailure)) return report;
    for (LevelReport& level : report.levels)
        if (level.played) level.play = played[level.level];
    return report;
}

}  // namespace levelcheck
