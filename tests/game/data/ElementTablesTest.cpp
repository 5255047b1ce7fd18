/*
 * Checks how the bubble, up and down element tables are read from the fixture CSV files and how
 * their rows are found by key. The tables are shared singletons, so each test calls initData
 * before it looks anything up. The last test needs no table and covers how an animation path
 * expands to file names.
 */
#include <gtest/gtest.h>

#include "data/DownPapawData.h"
#include "data/PapawData.h"
#include "data/UpPapawData.h"
#include "game/data/AssetSandbox.h"

namespace {

class ElementTablesTest : public ::testing::Test {
protected:
    AssetRootGuard root{dataFixtureRoot()};
};

// Columns are taken by place, not by header name. The number in a name like col3 is the position
// counted from zero, after key, color and armature.
TEST_F(ElementTablesTest, BubbleRowsSkipTheHeaderAndTakeColumnsByPosition) {
    PapawData* table = PapawData::SharedBubbleDate();
    table->initData();
    const auto& rows = table->GetBubbleDate();
    ASSERT_EQ(rows.size(), 4u) << "header skipped, blank line skipped";
    const BUBBLE_DATA& red = rows[0];
    EXPECT_EQ(red.key, "red");
    EXPECT_EQ(red.color, "1");
    EXPECT_EQ(red.armature, "bubble_red");
    EXPECT_EQ(red.col3, "a");
    EXPECT_EQ(red.col7, "e");
    EXPECT_EQ(red.bodyKind, "0");
    EXPECT_EQ(red.animFile, "FX_Bubble/red.ExportJson");
    EXPECT_EQ(red.animCount, 0);
    EXPECT_EQ(red.category, BubbleCategory::Plain);
    EXPECT_EQ(red.col13, "first");
    EXPECT_EQ(red.I, 0);
    EXPECT_EQ(red.C, 0);
}

TEST_F(ElementTablesTest, QuotedFieldsAndShortRowsReadAsTheDialectSays) {
    PapawData* table = PapawData::SharedBubbleDate();
    table->initData();
    const auto& rows = table->GetBubbleDate();
    EXPECT_EQ(rows[1].key, "gem_%d");
    EXPECT_EQ(rows[1].armature, "gem_%d_arm");
    EXPECT_EQ(rows[1].animCount, 3);
    EXPECT_EQ(rows[1].category, BubbleCategory::Gem);
    // Inside quotes a comma does not split the field and a doubled quote stands for one.
    EXPECT_EQ(rows[1].col13, "say \"hi\", twice");
    // Number fields skip leading blanks and stop at the first character that is not a digit.
    EXPECT_EQ(rows[2].animCount, 12) << "\" 12abc\" converts to 12";
    EXPECT_EQ(categoryNumber(rows[2].category), -1);
    EXPECT_EQ(rows[2].col13, "") << "a row shorter than the header";
}

// A miss is not reported: the caller gets the last row, here rock. Code that must know whether a
// key exists has to compare the key of the returned row with the one it asked for.
TEST_F(ElementTablesTest, LookupStopsAtTheFirstMatchAndFallsBackToTheLastRow) {
    PapawData* table = PapawData::SharedBubbleDate();
    table->initData();
    EXPECT_EQ(table->GetBubbleDateByKey("blue").armature, "bubble_blue");
    EXPECT_EQ(table->GetBubbleDateByKey("purple").key, "rock");
    EXPECT_EQ(table->GetBubbleDateByKey("Red").key, "rock") << "keys are case-sensitive";
    EXPECT_EQ(table->GetBubbleDateByKey("").key, "rock");
}

// Loading has to clear the list before filling it. If it appended, the bubble table would hold 8
// rows after the second call instead of 4.
TEST_F(ElementTablesTest, InitDataTwiceDoesNotDuplicateRows) {
    PapawData::SharedBubbleDate()->initData();
    PapawData::SharedBubbleDate()->initData();
    UpPapawData::SharedUpDate()->initData();
    UpPapawData::SharedUpDate()->initData();
    DownPapawData::SharedDownDate()->initData();
    DownPapawData::SharedDownDate()->initData();
    EXPECT_EQ(PapawData::SharedBubbleDate()->GetBubbleDate().size(), 4u);
    EXPECT_EQ(UpPapawData::SharedUpDate()->GetUpDate().size(), 2u);
    EXPECT_EQ(DownPapawData::SharedDownDate()->GetDownDate().size(), 2u);
}

TEST_F(ElementTablesTest, UpTableAnswersTheEmptyKeyLikeAnyOther) {
    UpPapawData* up = UpPapawData::SharedUpDate();
    up->initData();
    EXPECT_EQ(up->GetUpDateByKey("cloud").animFile, "FX_Bubble/cloud.ExportJson");
    EXPECT_EQ(up->GetUpDateByKey("cloud").col8, 7);
    EXPECT_EQ(up->GetUpDateByKey("").armature, "empty_key_arm");
}

TEST_F(ElementTablesTest, DownTableRowsAndShortRows) {
    DownPapawData* down = DownPapawData::SharedDownDate();
    down->initData();
    Down_Ddata leaf = down->GetDownDateByKey("leaf");
    EXPECT_EQ(leaf.armature, "leaf_arm");
    EXPECT_EQ(leaf.animCount, 2);
    // Fields missing at the end of a short row read as empty text and as 0.
    Down_Ddata stone = down->GetDownDateByKey("stone");
    EXPECT_EQ(stone.animFile, "");
    EXPECT_EQ(stone.animCount, 0);
}

TEST_F(ElementTablesTest, MissingTableGivesEmptyListAndEmptyRecord) {
    // Takes the place of the fixture root for this test with a folder that has no tables in it.
    AssetSandbox empty;
    PapawData* table = PapawData::SharedBubbleDate();
    table->initData();
    EXPECT_TRUE(table->GetBubbleDate().empty());
    // With no rows there is no last row to fall back on, so the lookup must give a blank record
    // instead of reaching into an empty list.
    BUBBLE_DATA none = table->GetBubbleDateByKey("red");
    EXPECT_EQ(none.key, "");
    EXPECT_EQ(none.animCount, 0);
}

TEST(AnimationFilesTest, PlainPathOrNumberedFiles) {
    // A count of 0 means the path is one plain file name, not that there are no files.
    EXPECT_EQ(PapawData::animationFiles("FX/a.ExportJson", 0), (std::vector<std::string>{"FX/a.ExportJson"}));
    // Numbering starts at 1, and the same number goes into each %d of the path, so folder and file
    // change together.
    EXPECT_EQ(PapawData::animationFiles("FX/g_%d/g_%d.ExportJson", 2),
              (std::vector<std::string>{"FX/g_1/g_1.ExportJson", "FX/g_2/g_2.ExportJson"}));
    // Names are cut at 63 characters. With 80 leading x the number is lost, so the numbered files
    // of such a pattern would all get the same name.
    std::string longPattern(80, 'x');
    EXPECT_EQ(PapawData::animationFiles(longPattern + "%d", 1)[0].size(), 63u);
}

}  // namespace
