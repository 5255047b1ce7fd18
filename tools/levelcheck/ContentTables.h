#pragma once

#include <string>
#include <vector>

#include "LevelReport.h"
#include "data/DownPapawData.h"
#include "data/PapawData.h"
#include "data/UiConfig.h"
#include "data/UpPapawData.h"

namespace levelcheck {

// What a level is checked against, read by the game's own readers from the current asset
// root: the three element tables, the goal pictures and the level count.
struct ContentTables {
    std::vector<BUBBLE_DATA> bubbleKinds;
    std::vector<Up_Ddata> overlays;
    std::vector<Down_Ddata> tiles;
    std::vector<GOALMAP> goalMaps;
    int levelCount = 0;  // "levelCount" of the UI configuration
    int levelFiles = 0;  // Level_1, Level_2, ... up to the first missing file
    std::vector<Fault> faults;

    // Reads everything afresh (the game's table objects are remade for it).
    static ContentTables load();

    // Exact key lookups; unlike the game's lookups an unknown key finds nothing.
    const BUBBLE_DATA* findKind(const std::string& key) const;
    const Up_Ddata* findOverlay(const std::string& key) const;
    const Down_Ddata* findTile(const std::string& key) const;
    const GOALMAP* findGoalMap(const std::string& key) const;
};

}  // namespace levelcheck
