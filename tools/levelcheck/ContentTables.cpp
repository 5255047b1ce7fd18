/*
 * Gathers what the levels are checked against into one ContentTables value. load() reads the three
 * element tables first and the UI configuration second, both through the engine's current asset
 * root, which has to be set before. A table that cannot be read becomes a fault in the result and
 * does not stop the load, so the caller gets whatever could be read together with the reasons.
 */
#include "ContentTables.h"

#include "engine/platform/FileUtils.h"

namespace levelcheck {

namespace {

constexpr const char* kUiConfigPath = "UI/ui_cfg.json";
constexpr const char* kLevelPattern = "Level/Level_%d.json";

template <typename Row>
const Row* findByKey(const std::vector<Row>& rows, const std::string& key) {
    // The first row with the key wins if a key occurs twice. The pointer leads into the vector
    // itself, so it holds good just as long as that vector is neither changed nor destroyed.
    for (const Row& row : rows) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

// An unreadable table and one without rows look the same here, since the test sees nothing but the
// empty result.
void requireRows(bool empty, const char* path, std::vector<Fault>& faults) {
    if (!empty) return;
    faults.push_back({Rule::Table, std::string(path) + " cannot be read or has no rows",
                      "check the asset folder given with --assets; the table needs a header "
                      "row and one row per key"});
}

// The tables are read once per object, so each load starts from fresh objects.
void readElementTables(ContentTables& tables) {
    PapawData::destroyInstance();
    UpPapawData::destroyInstance();
    DownPapawData::destroyInstance();
    PapawData::SharedBubbleDate()->initData();
    UpPapawData::SharedUpDate()->initData();
    DownPapawData::SharedDownDate()->initData();
    tables.bubbleKinds = PapawData::SharedBubbleDate()->GetBubbleDate();
    tables.overlays = UpPapawData::SharedUpDate()->GetUpDate();
    tables.tiles = DownPapawData::SharedDownDate()->GetDownDate();
    requireRows(tables.bubbleKinds.empty(), PapawData::kTablePath, tables.faults);
    requireRows(tables.overlays.empty(), UpPapawData::kTablePath, tables.faults);
    requireRows(tables.tiles.empty(), DownPapawData::kTablePath, tables.faults);
}

void readUiConfig(ContentTables& tables) {
    UiConfig::destroyInstance();
    UiConfig* config = UiConfig::getInstance();
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(kUiConfigPath);
    // A failed load adds a fault and carries on: the lines below still take over what the config
    // object holds, and the level files are counted either way.
    if (!config->loadFromText(text)) {
        tables.faults.push_back(
            {Rule::Table, std::string(kUiConfigPath) + " cannot be read or is not a JSON object",
             "restore the UI configuration; levels are checked without goal pictures "
             "and level count"});
    }
    tables.goalMaps = config->goalMaps;
    tables.levelCount = config->levelCount;
    tables.levelFiles = config->getMaxConfigLevel(kLevelPattern);
}

}  // namespace

ContentTables ContentTables::load() {
    ContentTables tables;
    readElementTables(tables);
    readUiConfig(tables);
    return tables;
}

const BUBBLE_DATA* ContentTables::findKind(const std::string& key) const {
    return findByKey(bubbleKinds, key);
}
const Up_Ddata* ContentTables::findOverlay(const std::string& key) const {
    return findByKey(overlays, key);
}
const Down_Ddata* ContentTables::findTile(const std::string& key) const {
    return findByKey(tiles, key);
}
const GOALMAP* ContentTables::findGoalMap(const std::string& key) const {
    return findByKey(goalMaps, key);
}

}  // namespace levelcheck
