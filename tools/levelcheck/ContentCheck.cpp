#include "ContentCheck.h"

#include <algorithm>

#include "ContentTables.h"
#include "LevelPlay.h"
#include "LevelRules.h"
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

ContentReport checkContent(const std::string& assetFolder, LevelRange range, int playSeeds) {
    engine::FileUtils::getInstance()->setAssetRoot(assetFolder);
    ContentTables tables = ContentTables::load();
    ContentReport report;
    report.faults = tables.faults;
    report.levelFiles = tables.levelFiles;
    report.levelCount = tables.levelCount;
    checkLevelCount(tables, report);
    range = wholeRange(tables, range);
    if (playSeeds > 0) prepareScreen();
    for (int level = range.first; level <= range.last; ++level) {
        LevelReport checked = checkLevelFile(level, tables);
        // Only a sound level is played: the game would misread a faulty one.
        if (playSeeds > 0 && checked.valid()) {
            checked.play = playLevel(level, playSeeds);
            checked.played = true;
        }
        report.levels.push_back(std::move(checked));
    }
    return report;
}

}  // namespace levelcheck
