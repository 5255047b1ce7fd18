/*
 * Checks the level-map reader against a fixture table of seven rows: the flat list in file order,
 * the lists per page, and the lookup by level with its fallback. The tests reach one shared object
 * through ShareLevelMapData(), and the table path is static, so both outlive a single test.
 */
#include <gtest/gtest.h>

#include "data/MapGuankaData.h"
#include "game/data/AssetSandbox.h"

namespace {

class MapGuankaDataTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The last test points the path at a missing file; putting it back keeps that from
        // reaching whatever runs next in the process.
        MapGuankaData::setTablePath("config_CSV/Point.csv");
    }
    AssetRootGuard root{dataFixtureRoot()};
};

TEST_F(MapGuankaDataTest, RowsKeepFileOrderInTheListAndTheirPages) {
    MapGuankaData* map = MapGuankaData::ShareLevelMapData();
    const auto& all = map->GetUserLevelData();
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[0].levelId, 2);
    EXPECT_EQ(all[1].levelId, 1);
    EXPECT_FLOAT_EQ(all[0].posX, 100.5f);
    const auto& page1 = map->GetMapLevelData(1);
    ASSERT_EQ(page1.size(), 3u);
    EXPECT_EQ(page1[0].levelId, 2);
    EXPECT_EQ(page1[2].levelId, 5);
    const auto& page2 = map->GetMapLevelData(2);
    ASSERT_EQ(page2.size(), 2u);
    EXPECT_EQ(page2[1].levelId, 4);
}

// Level 12 names page 11 and level 13 has no page column: each counts once, on no page.
TEST_F(MapGuankaDataTest, RowsWithAPageOutsideTheMapCountOnceAndOnNoPage) {
    MapGuankaData* map = MapGuankaData::ShareLevelMapData();
    int seen12 = 0, seen13 = 0;
    for (const auto& row : map->GetUserLevelData()) {
        seen12 += row.levelId == 12;
        seen13 += row.levelId == 13;
    }
    EXPECT_EQ(seen12, 1);
    EXPECT_EQ(seen13, 1);
    size_t onPages = 0;
    for (int page = 1; page <= MapGuankaData::kPageCount; ++page) onPages += map->GetMapLevelData(page).size();
    // Pages 1 and 2 hold 3 + 2 rows, so the other pages are empty and two of the seven rows are on
    // no page.
    EXPECT_EQ(onPages, 5u);
    EXPECT_TRUE(map->GetMapLevelData(0).empty());
    EXPECT_TRUE(map->GetMapLevelData(11).empty());
}

TEST_F(MapGuankaDataTest, LookupByLevelElseTheLastRow) {
    MapGuankaData* map = MapGuankaData::ShareLevelMapData();
    UserLevelData five = map->GetUserLevelDataByID(5);
    EXPECT_EQ(five.pageNum, 1);
    EXPECT_FLOAT_EQ(five.posX, 360.0f);
    // Holds when posY is 200, as 1280 - 200 = 1080.
    EXPECT_FLOAT_EQ(1280.0f - five.posY, 1080.0f);
    EXPECT_EQ(map->GetUserLevelDataByID(99).levelId, 4);
}

TEST_F(MapGuankaDataTest, InitDataTwiceDoesNotDuplicateRows) {
    MapGuankaData* map = MapGuankaData::ShareLevelMapData();
    // The rows are already loaded here; appending instead of replacing would give 14 in the list
    // and 6 on page 1.
    map->initData();
    EXPECT_EQ(map->GetUserLevelData().size(), 7u);
    EXPECT_EQ(map->GetMapLevelData(1).size(), 3u);
}

TEST_F(MapGuankaDataTest, MissingTableGivesNoLevels) {
    MapGuankaData::setTablePath("config_CSV/NoSuch.csv");
    MapGuankaData* map = MapGuankaData::ShareLevelMapData();
    EXPECT_TRUE(map->GetUserLevelData().empty());
    // With no last row to fall back on, the lookup returns a record whose id is 0.
    EXPECT_EQ(map->GetUserLevelDataByID(1).levelId, 0);
}

}  // namespace
