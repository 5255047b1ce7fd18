#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

class HCSVFile;

// One row of the map-point table.
struct UserLevelData {
    int levelId = 0;
    float posX = 0.0f;
    float posY = 0.0f;
    int col3 = 0;
    int pageNum = 0;
};

// The map-point table: one row per designed level, with its page of the level map.
class MapGuankaData : public engine::Ref {
public:
    static constexpr int kPageCount = 10;

    // The first call makes the object and reads the table.
    static MapGuankaData* ShareLevelMapData();
    static void destroyInstance();
    // The table to read (the global game state passes its `levelPointFilePath`).
    static void setTablePath(const std::string& path);
    static const std::string& getTablePath();

    // Reads the table once; later calls do nothing.
    void initData();
    // Reads the table from a text already in memory instead, replacing what was read.
    void initFromText(const std::string& text);
    const std::vector<UserLevelData>& GetUserLevelData() const { return userLevelData; }
    // Page 1 to 10; any other page has no levels.
    const std::vector<UserLevelData>& GetMapLevelData(int page) const;
    // The row of that level; an unknown level gives the table's last row.
    UserLevelData GetUserLevelDataByID(int level);

    ~MapGuankaData() override;

private:
    void readRows();
    MapGuankaData() = default;

    std::vector<UserLevelData> userLevelData;
    std::array<std::vector<UserLevelData>, kPageCount> pageLevels;
    UserLevelData scratch;
    std::unique_ptr<HCSVFile> reader;
};
