#include "ContentCheck.h"

#include <algorithm>

#include "ContentTables.h"
#include "LevelRules.h"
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

LevelRange wholeRange(const ContentTables& tables, LevelRange asked) {
    if (asked.first > 0) return asked;
    return {1, std::max(tables.levelCount, tables.levelFiles)};
}

}  // namespace

ContentReport checkContent(const std::string& assetFolder, LevelRange range) {
    engine::FileUtils::getInstance()->setAssetRoot(assetFolder);
    ContentTables tables = ContentTables::load();
    ContentReport report;
    report.faults = tables.faults;
    report.levelFiles = tables.levelFiles;
    report.levelCount = tables.levelCount;
    checkLevelCount(tables, report);
    range = wholeRange(tables, range);
    for (int level = range.first; level <= range.last; ++level) {
        report.levels.push_back(checkLevelFile(level, tables));
        // Playing each level with the game's built-in player belongs here, once the game
        // has one: several seeds per level, win rate and score spread into the report,
        // and the star thresholds checked against that spread.
    }
    return report;
}

}  // namespace levelcheck
