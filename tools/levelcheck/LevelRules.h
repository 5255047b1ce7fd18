#pragma once

#include <string>

#include "ContentTables.h"
#include "LevelReport.h"
#include "data/GuankaData.h"

namespace levelcheck {

// Checks a level as the game's level store holds it: cells, keys, the launcher's kinds,
// the goal, shots and stars. Fills the figures of the report and appends one fault per
// problem found.
LevelReport checkLevelData(int level, const GuankaData& data, const ContentTables& tables);

// The same from the file's text, read by the game's level reader; a text the reader
// refuses gives a single parse fault that says where the JSON breaks.
LevelReport checkLevelText(int level, const std::string& text, const ContentTables& tables);

// Reads "Level/Level_<level>.json" from the asset root and checks it.
LevelReport checkLevelFile(int level, const ContentTables& tables);

}  // namespace levelcheck
