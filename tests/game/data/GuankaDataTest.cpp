/*
 * Checks the store that holds the current level, loaded by number from the fixture level files.
 * Level 3 serves as the known starting state: later tests load it first and then a second file, to
 * see what is replaced and what stays. A load either replaces the whole level or, when the file
 * cannot be used, changes nothing.
 */
#include <gtest/gtest.h>

#include "data/GuankaData.h"
#include "game/data/AssetSandbox.h"

namespace {

class GuankaDataTest : public ::testing::Test {
protected:
    // The store is a singleton that outlives a test. Without this the next test would start with
    // the level loaded here, and the check of a new store would depend on test order.
    void TearDown() override { GuankaData::destroyInstance(); }

    GuankaData* store() { return GuankaData::getInstance(); }
    AssetRootGuard root{dataFixtureRoot()};
};

TEST_F(GuankaDataTest, NewStoreIsEmpty) {
    EXPECT_TRUE(store()->bubbles.empty());
    EXPECT_TRUE(store()->objChances.empty());
    EXPECT_EQ(store()->goalKey, "");
    EXPECT_EQ(store()->ballNumber, 0);
}

TEST_F(GuankaDataTest, ReadsEveryListInFileOrderAndTheScalars) {
    store()->InitLveleData(3);
    GuankaData& s = *store();
    ASSERT_EQ(s.objChances.size(), 2u);
    EXPECT_EQ(s.objChances[1].Key, "blue");
    EXPECT_EQ(s.objChances[1].P, 60);
    EXPECT_FALSE(s.objChances[0].picked);
    ASSERT_EQ(s.bubbles.size(), 3u);
    const LEVELDATA& gem = s.bubbles[1];
    // The key keeps its %d as written. The number that belongs in it is held apart in C, here 4,
    // for whoever formats the name.
    EXPECT_EQ(gem.key, "gem_%d");
    EXPECT_EQ(gem.x, 0);
    EXPECT_EQ(gem.y, 1);
    EXPECT_EQ(gem.I, 1);
    EXPECT_EQ(gem.C, 4);
    EXPECT_EQ(s.bubbles[2].T, 2);
    ASSERT_EQ(s.subs.size(), 1u);
    EXPECT_EQ(s.subs[0].key, "cloud");
    ASSERT_EQ(s.tiles.size(), 2u);
    EXPECT_EQ(s.tiles[1].x, 199);
    EXPECT_EQ(s.tiles[0].T, 5);
    EXPECT_EQ(s.star1, 1000);
    EXPECT_EQ(s.star3, 3000);
    EXPECT_EQ(s.levelType, 0);
    EXPECT_EQ(s.goalNumber, 2);
    EXPECT_EQ(s.goalKey, "leaf");
    EXPECT_EQ(s.ballNumber, 25);
}

// "N" means no overlay, while the empty key is a key like any other and must stay empty.
TEST_F(GuankaDataTest, OverlayKeyNIsKeptApartFromTheEmptyKey) {
    store()->InitLveleData(3);
    EXPECT_EQ(store()->bubbles[0].F, "N");
    EXPECT_EQ(store()->bubbles[1].F, "");
    EXPECT_EQ(store()->bubbles[2].F, "cloud");
}

// Level 7 is smaller than level 3, so leftovers would show: appending would give 4 bubbles instead
// of 1, and the tiles and subs of level 3 would still be there.
TEST_F(GuankaDataTest, LaterLevelReplacesEveryListOfTheEarlierOne) {
    store()->InitLveleData(3);
    store()->InitLveleData(7);
    ASSERT_EQ(store()->bubbles.size(), 1u);
    EXPECT_EQ(store()->bubbles[0].key, "green");
    ASSERT_EQ(store()->objChances.size(), 1u);
    EXPECT_EQ(store()->objChances[0].Key, "green");
    EXPECT_TRUE(store()->tiles.empty());
    EXPECT_TRUE(store()->subs.empty());
    EXPECT_EQ(store()->goalKey, "green");
    EXPECT_EQ(store()->ballNumber, 12);
}

// 8: root is an array, 9: empty file, 11: truncated JSON, 99: no such file.
class GuankaDataRejectedFileTest : public GuankaDataTest, public ::testing::WithParamInterface<int> {};

// The file has to be read and its root checked before the store is touched. If the lists were
// cleared first, a truncated file would leave an empty or half-filled level. The expected numbers
// are those of level 3.
TEST_P(GuankaDataRejectedFileTest, LeavesThePreviousLevelExactlyAsItWas) {
    store()->InitLveleData(3);
    store()->InitLveleData(GetParam());
    EXPECT_EQ(store()->bubbles.size(), 3u);
    EXPECT_EQ(store()->objChances.size(), 2u);
    EXPECT_EQ(store()->tiles.size(), 2u);
    EXPECT_EQ(store()->star2, 2000);
    EXPECT_EQ(store()->ballNumber, 25);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, GuankaDataRejectedFileTest, ::testing::Values(8, 9, 11, 99));

// Unlike a rejected file, this one is a valid level that lacks members. They must be reset and not
// keep the values of level 3, so star1 goes from 1000 to 0.
TEST_F(GuankaDataTest, MissingMembersReadAsZeroAndEmptyLists) {
    store()->InitLveleData(3);
    store()->InitLveleData(10);
    EXPECT_TRUE(store()->objChances.empty());
    EXPECT_TRUE(store()->tiles.empty()) << "a \"tile\" that is not an array gives no tiles";
    EXPECT_EQ(store()->star1, 0);
    EXPECT_EQ(store()->star2, 0);
    EXPECT_EQ(store()->star3, 0);
    EXPECT_EQ(store()->levelType, 0);
    EXPECT_EQ(store()->goalKey, "");
    ASSERT_EQ(store()->bubbles.size(), 1u);
    EXPECT_EQ(store()->bubbles[0].T, 0);
    // The default is N and not an empty string, because an empty string would be taken for an
    // overlay key.
    EXPECT_EQ(store()->bubbles[0].F, "N");
    EXPECT_EQ(store()->ballNumber, 5);
}

// The number goes in unpadded, so a level file saved under a name like Level_001.json would not be
// found.
TEST_F(GuankaDataTest, LevelPathHasNoLeadingZeros) {
    EXPECT_EQ(GuankaData::levelPath(1), "Level/Level_1.json");
    EXPECT_EQ(GuankaData::levelPath(120), "Level/Level_120.json");
}

}  // namespace
