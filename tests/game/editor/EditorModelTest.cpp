/*
 * Checks the level editor's model: edits go in through place, erase, fillRow, mirror and the
 * setters, and each returns an EditResult that tests as true when accepted and otherwise names the
 * broken rule. A refused edit has to leave the level unchanged, and accepted ones become steps for
 * undo and redo. Whole levels are compared through the text of writeLevel(), so a difference in
 * any written field shows, not just in the cell a test looks at.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "EditorModel.h"
#include "LevelRules.h"
#include "LevelWriter.h"
#include "game/data/AssetSandbox.h"

namespace editor {
namespace {

std::string fixtureRoot() { return std::string(BJ_TEST_FIXTURES) + "/levelcheck"; }

// The level checker's small tables (red, yellow, blue, air, gem, cat; cloud; star) and its
// three-row levels.
class EditorModelTest : public ::testing::Test {
  protected:
    // The content tables are singletons filled from the small fixture tables; dropping them keeps
    // those few kinds from being seen by later tests in the same process.
    void TearDown() override {
        PapawData::destroyInstance();
        UpPapawData::destroyInstance();
        DownPapawData::destroyInstance();
        UiConfig::destroyInstance();
    }
    // Pass the number of an existing fixture file: a file that does not open yields empty text,
    // and the load result is not looked at here.
    GuankaData fixtureLevel(int n) {
        std::ifstream in(fixtureRoot() + "/Level/Level_" + std::to_string(n) + ".json", std::ios::binary);
        GuankaData level;
        level.loadFromText(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        return level;
    }
    Brush bubble(const std::string& key, int colour = 1) { return {Layer::Bubble, key, colour}; }

    // Must stay declared before model: members are initialised in order, and ContentTables::load()
    // takes no path, so the asset root has to be in place by then.
    AssetRootGuard root{fixtureRoot()};
    EditorModel model{levelcheck::ContentTables::load()};
};

TEST_F(EditorModelTest, PaintsFromTheTopAndRefusesABubbleThatHangsFromNothing) {
    ASSERT_TRUE(model.place(0, 0, bubble("red")));
    ASSERT_TRUE(model.place(1, 0, bubble("blue")));
    // Only (0,0) and (1,0) are filled, so nothing next to (4,5) connects it to the top row.
    EditResult loose = model.place(4, 5, bubble("red"));
    EXPECT_FALSE(loose);
    EXPECT_EQ(loose.rule, "board");
    EXPECT_NE(loose.what.find("do"), std::string::npos) << loose.what;
    EXPECT_EQ(model.bubbleAt(4, 5), nullptr);
    // Erasing the bubble that holds another up is refused the same way.
    EXPECT_FALSE(model.erase(0, 0, Layer::Bubble));
    EXPECT_TRUE(model.erase(1, 0, Layer::Bubble));
    EXPECT_TRUE(model.erase(0, 0, Layer::Bubble));  // an empty board is where a level starts
}

// A fault the level came with blocks nothing, even when new records shift its numbers.
TEST_F(EditorModelTest, AFaultTheLevelHadDoesNotRefuseLaterEdits) {
    GuankaData level = fixtureLevel(1);
    LEVELDATA loose;
    loose.key = "red";
    loose.x = 6;
    loose.y = 3;
    // Pushed straight into the records, because place() would refuse a bubble that hangs from
    // nothing.
    level.bubbles.push_back(loose);
    model.load(level);
    ASSERT_FALSE(model.check().valid());
    EXPECT_TRUE(model.place(0, 9, bubble("blue")));
    EXPECT_TRUE(model.erase(0, 9, Layer::Bubble));
}

TEST_F(EditorModelTest, AGemComesWithItsCoveredCellsAndGoesWithThem) {
    ASSERT_TRUE(model.fillRow(0, bubble("red")));
    ASSERT_TRUE(model.fillRow(1, bubble("blue")));
    ASSERT_TRUE(model.fillRow(2, bubble("yellow")));
    // The gem takes this cell and the six around it, two in each of rows 0, 1 and 2, which is why
    // three rows are filled first. The covered cells are records of their own, marked with I == 1
    // and carrying the gem's colour 3 in C.
    ASSERT_TRUE(model.place(1, 4, bubble("gem", 3)));
    int covered = 0;
    for (const LEVELDATA& b : model.level().bubbles) covered += b.key == "gem" && b.I == 1 && b.C == 3;
    EXPECT_EQ(covered, 6);
    ASSERT_TRUE(model.setGoal(2, "gem", 1));
    // The streamed front() is evaluated only when the expectation fails, that is, when there is a
    // fault to name.
    EXPECT_TRUE(model.check().faults.empty()) << model.check().faults.front().what;
    // Erasing one covered cell clears the whole gem.
    ASSERT_TRUE(model.erase(2, 5, Layer::Bubble));
    for (const LEVELDATA& b : model.level().bubbles) EXPECT_NE(b.key, "gem");
}

TEST_F(EditorModelTest, AGemWhoseCoveredCellsLeaveTheGridIsRefused) {
    ASSERT_TRUE(model.fillRow(0, bubble("red")));
    ASSERT_TRUE(model.fillRow(1, bubble("red")));
    // At (0,4) the gem would need cells in row -1, and at (1,0) a cell in column -1.
    for (auto [row, column] : {std::pair{0, 4}, std::pair{1, 0}}) {
        EditResult r = model.place(row, column, bubble("gem", 3));
        EXPECT_FALSE(r) << row << "," << column;
        EXPECT_EQ(r.rule, "gem");
    }
    EXPECT_FALSE(model.fillRow(2, bubble("gem", 3)));
    EXPECT_EQ(model.bubbleAt(0, 4)->key, "red");
}

TEST_F(EditorModelTest, AGoalAboveTheItemsOnTheBoardIsRefused) {
    model.load(fixtureLevel(2));  // free 2 cats, 2 on the board
    EditResult r = model.setGoal(1, "cat", 3);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.rule, "goal");
    // The refused 3 must not stick: the goal is still the 2 the level was loaded with.
    EXPECT_EQ(model.level().goalNumber, 2);
    EXPECT_TRUE(model.setGoal(1, "cat", 1));
    EXPECT_TRUE(model.setStars(500, 900, 1500));
    EXPECT_TRUE(model.setShots(20));
    EXPECT_EQ(model.level().ballNumber, 20);
}

TEST_F(EditorModelTest, UndoAndRedoWalkTheEditsAndANewEditDropsTheRedo) {
    const GuankaData start = fixtureLevel(1);
    model.load(start);
    ASSERT_TRUE(model.place(0, 0, bubble("blue")));
    ASSERT_TRUE(model.mirror());
    // The mirror was the later edit, so it goes first and the blue bubble is back at column 0.
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(model.bubbleAt(0, 0)->key, "blue");
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(writeLevel(model.level()), writeLevel(start));
    // Two edits allow two undos; loading the level is not a step that can be undone.
    EXPECT_FALSE(model.undo());
    ASSERT_TRUE(model.redo());
    EXPECT_EQ(model.bubbleAt(0, 0)->key, "blue");
    // One redo, the mirror, is still pending at this point, so the failing redo below shows that
    // this edit dropped it.
    ASSERT_TRUE(model.setShots(9));
    EXPECT_FALSE(model.redo());
    // A drag is one step, refused cells and all.
    const std::string beforeDrag = writeLevel(model.level());
    model.beginStroke();
    EXPECT_TRUE(model.place(0, 1, bubble("blue")));
    EXPECT_FALSE(model.place(5, 5, bubble("blue")));
    EXPECT_TRUE(model.place(0, 2, bubble("blue")));
    model.endStroke();
    // One undo has to take back both (0,1) and (0,2); the refusal between them neither ends the
    // stroke nor splits it.
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(writeLevel(model.level()), beforeDrag);
}

// With the history full, the oldest step goes as a drag is made; the drag still undoes whole.
TEST_F(EditorModelTest, ADragUndoesWholeOnceTheHistoryIsFull) {
    model.load(fixtureLevel(1));
    // The count has to stay above the model's history limit, or the drag would not meet a full
    // history. Alternating 10 and 11 makes each call differ from the one before it.
    for (int i = 0; i < 520; ++i) ASSERT_TRUE(model.setShots(10 + i % 2));
    const std::string beforeDrag = writeLevel(model.level());
    model.beginStroke();
    // Six placements in one stroke push old steps out while the stroke is still open, so its start
    // cannot be remembered as a fixed position in the history.
    for (int column = 0; column < 6; ++column) ASSERT_TRUE(model.place(0, column, bubble(column % 2 ? "blue" : "yellow")));
    model.endStroke();
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(writeLevel(model.level()), beforeDrag);
}

// Painting a cell with the kind it already has changes nothing, so it is no undo step.
TEST_F(EditorModelTest, RepaintingACellWithItsOwnKindAddsNoUndoStep) {
    const GuankaData start = fixtureLevel(1);
    model.load(start);
    ASSERT_TRUE(model.place(0, 0, bubble("blue")));
    ASSERT_TRUE(model.place(0, 0, bubble("blue")));
    ASSERT_TRUE(model.place(0, 0, bubble("blue")));
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(writeLevel(model.level()), writeLevel(start));
    // Three identical placements leave one step: the undo above used it up, and nothing remains
    // here.
    EXPECT_FALSE(model.undo());
}

TEST_F(EditorModelTest, MirrorTwiceGivesBackTheLevelAndKeepsItValid) {
    const GuankaData start = fixtureLevel(3);
    model.load(start);
    ASSERT_TRUE(model.mirror());
    EXPECT_TRUE(model.check().valid());
    // Odd rows have ten cells, columns 0 to 9, so column c of row 1 mirrors to 9 - c and the gem
    // moves from 4 to 5. I == 0 below marks its own cell as opposed to a covered one.
    const LEVELDATA* gem = model.bubbleAt(1, 9 - 4);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->key, "gem");
    EXPECT_EQ(gem->I, 0);
    ASSERT_TRUE(model.mirror());
    EXPECT_EQ(writeLevel(model.level()), writeLevel(start));
}

TEST_F(EditorModelTest, TilesAndOverlaysNeedABubbleOverThem) {
    ASSERT_TRUE(model.place(0, 3, bubble("red")));
    // Only (0,3) holds a bubble, so (0,4) has nothing for a tile or an overlay to go with.
    EXPECT_EQ(model.place(0, 4, {Layer::Tile, "star", 0}).rule, "board");
    EXPECT_FALSE(model.place(0, 4, {Layer::Overlay, "cloud", 0}));
    ASSERT_TRUE(model.place(0, 3, {Layer::Tile, "star", 0}));
    ASSERT_TRUE(model.place(0, 3, {Layer::Overlay, "cloud", 0}));
    ASSERT_TRUE(model.place(0, 3, bubble("blue")));  // a new kind keeps the overlay and tile
    // The overlay is stored in the bubble's own record, so repainting must carry F over; the tile
    // is looked up separately.
    EXPECT_EQ(model.bubbleAt(0, 3)->F, "cloud");
    EXPECT_NE(model.tileAt(0, 3), nullptr);
    ASSERT_TRUE(model.erase(0, 3, Layer::Bubble));  // ... and the tile goes with the bubble
    EXPECT_EQ(model.tileAt(0, 3), nullptr);
    // Both cells lie one past the end of their row: even rows have columns 0 to 10, odd rows 0 to
    // 9. They break the "cell" rule, not the "board" rule for hanging bubbles.
    EXPECT_EQ(model.place(0, 11, bubble("red")).rule, "cell");
    EXPECT_EQ(model.place(1, 10, bubble("red")).rule, "cell");
}

TEST_F(EditorModelTest, PaletteOffersEveryKindOfTheThreeTables) {
    std::vector<Brush> palette = model.palette();
    // Six bubble kinds, one overlay and one tile, in that order: indexes 0 to 5, then 6, then 7.
    // The gem is the fifth bubble kind, hence index 4.
    ASSERT_EQ(palette.size(), 8u);
    EXPECT_EQ(palette[4].key, "gem");
    EXPECT_EQ(palette[6].layer, Layer::Overlay);
    EXPECT_EQ(palette[7].layer, Layer::Tile);
}

}  // namespace
}  // namespace editor
