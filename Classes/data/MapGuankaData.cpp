/*
 * Loads the map-point table and keeps its rows in table order and, a second time, grouped by page
 * of the level map. The first ShareLevelMapData reads the file at once, so setTablePath has to
 * come before it to have an effect on that read. initFromText replaces both sets of lists, and
 * both ways of loading meet in readRows.
 */
#include "data/MapGuankaData.h"

#include <utility>

#include "data/DataBounds.h"
#include "data/HCSVFile.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"

namespace {

MapGuankaData* g_instance = nullptr;

std::string& tablePath() {
    static std::string path = "config_CSV/Point.csv";
    return path;
}

UserLevelData readRow(const HCSVFile& csv, unsigned row) {
    UserLevelData r;
    r.levelId = HCSVFile::toInt(csv.getData(row, 0));
    r.posX = HCSVFile::toFloat(csv.getData(row, 1));
    r.posY = HCSVFile::toFloat(csv.getData(row, 2));
    r.col3 = HCSVFile::toInt(csv.getData(row, 3));
    r.pageNum = HCSVFile::toInt(csv.getData(row, 4));
    return r;
}

}  // namespace

MapGuankaData* MapGuankaData::ShareLevelMapData() {
    if (!g_instance) {
        g_instance = new MapGuankaData();
        g_instance->initData();
        engine::Context::adopt(g_instance, [] { std::exchange(g_instance, nullptr)->release(); });
    }
    return g_instance;
}

void MapGuankaData::destroyInstance() { engine::Context::destroyAdopted(g_instance); }

void MapGuankaData::setTablePath(const std::string& path) { tablePath() = path; }

const std::string& MapGuankaData::getTablePath() { return tablePath(); }

MapGuankaData::~MapGuankaData() = default;

void MapGuankaData::initData() {
    if (reader) return;
    reader = std::make_unique<HCSVFile>(",");
    reader->openFile(tablePath().c_str());
    readRows();
}

void MapGuankaData::initFromText(const std::string& text) {
    userLevelData.clear();
    // The page lists hold copies of the rows, so they are emptied too, or the old levels would
    // stay on their pages.
    for (auto& page : pageLevels) page.clear();
    reader = std::make_unique<HCSVFile>(",");
    reader->appendText(text);
    readRows();
}

void MapGuankaData::readRows() {
    // Each row is a level the first run writes to the store: a table of 200,000 rows would
    // keep the game starting for minutes.
    const unsigned rows = reader->getRowCount();
    // One more than the limit because row 0 is skipped: of 1201 rows, rows 1 to 1000 are read and
    // 200 levels are left out.
    const unsigned readable = static_cast<unsigned>(DataBounds::kMaxLevels) + 1;
    if (rows > readable) {
        engine::logLine(DataBounds::kLogTag, "[%s] has %u levels; only the first %d are read", tablePath().c_str(),
                        rows - 1, DataBounds::kMaxLevels);
    }
    for (unsigned row = 1; row < rows && row < readable; ++row) {
        UserLevelData record = readRow(*reader, row);
        // A page outside the map has no list; the level still counts once.
        if (record.pageNum >= 1 && record.pageNum <= kPageCount) pageLevels[record.pageNum - 1].push_back(record);
        userLevelData.push_back(record);
    }
}

const std::vector<UserLevelData>& MapGuankaData::GetMapLevelData(int page) const {
    // Static, since the caller gets a reference to it.
    static const std::vector<UserLevelData> none;
    if (page < 1 || page > kPageCount) return none;
    return pageLevels[page - 1];
}

UserLevelData MapGuankaData::GetUserLevelDataByID(int level) {
    for (const UserLevelData& row : userLevelData) {
        scratch = row;
        if (row.levelId == level) break;
    }
    // With an empty table the loop never runs, and the result is whatever the last lookup left in
    // scratch, or zeros before the first.
    return scratch;
}
