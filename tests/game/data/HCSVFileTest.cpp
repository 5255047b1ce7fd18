/*
 * Pins down the CSV reader at three stages: splitting a line into fields, gathering lines into
 * rows, and turning a field into a number. Splitting and conversion are tables of cases, while the
 * row tests append text or files to a reader and look at its table. Rows pile up across calls on
 * one reader, so each test builds its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/HCSVFile.h"
#include "game/data/AssetSandbox.h"

namespace {

struct SplitCase {
    const char* line;
    std::vector<std::string> fields;
};

class HCSVFileSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(HCSVFileSplitTest, SplitsLikeTheClassicReader) {
    HCSVFile csv(",");
    std::vector<std::string> fields;
    int count = csv.split(fields, GetParam().line);
    EXPECT_EQ(count, static_cast<int>(GetParam().fields.size()));
    EXPECT_EQ(fields, GetParam().fields);
}

// An empty line has no fields, yet a pair of quotes gives one empty field. Inside quotes a doubled
// quote stands for one quote and a comma is plain text. Text after the closing quote joins the
// same field, so "ab"cd becomes abcd, and a quote that is never closed runs to the end of the
// line.
INSTANTIATE_TEST_SUITE_P(
    Lines, HCSVFileSplitTest,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}}, SplitCase{"a,,b", {"a", "", "b"}},
                      SplitCase{"a,b,", {"a", "b", ""}}, SplitCase{",", {"", ""}},
                      SplitCase{"\"a\"\"b\"", {"a\"b"}}, SplitCase{"\"x,y\",z", {"x,y", "z"}},
                      SplitCase{"\"ab\"cd,e", {"abcd", "e"}}, SplitCase{"\"never closed,f", {"never closed,f"}},
                      SplitCase{"\"\"", {""}}, SplitCase{"\"", {""}}, SplitCase{"a\r", {"a\r"}},
                      SplitCase{"1,\"two\"\r", {"1", "two\r"}}));

TEST(HCSVFileTest, OtherSeparatorSetsSplitOnEachOfTheirCharacters) {
    HCSVFile csv(";|");
    std::vector<std::string> fields;
    csv.split(fields, "a;b|c,d");
    EXPECT_EQ(fields, (std::vector<std::string>{"a", "b", "c,d"}));
}

TEST(HCSVFileTest, BlankLinesAreSkippedAndDoNotShiftRows) {
    HCSVFile csv(",");
    csv.appendText("h1,h2\n\n\na,b\n\nc\n");
    // Six line feeds but three lines with text, so "a,b" is row 1 and "c" is row 2.
    ASSERT_EQ(csv.getRowCount(), 3u);
    EXPECT_EQ(csv.getData(1, 1), "b");
    EXPECT_EQ(csv.getData(2, 0), "c");
    EXPECT_EQ(csv.columnCount, 2);
}

TEST(HCSVFileTest, WindowsLineEndsKeepTheCarriageReturnInTheLastField) {
    HCSVFile csv(",");
    csv.appendText("key,n\r\nred,12\r\n\r\nblue,3");
    ASSERT_EQ(csv.getRowCount(), 4u);
    EXPECT_EQ(csv.getData(1, 1), "12\r");
    EXPECT_EQ(HCSVFile::toInt(csv.getData(1, 1)), 12);
    // The blank Windows line still holds a carriage return, so it is not empty and counts as a
    // row; that is why "blue" sits in row 3.
    EXPECT_EQ(csv.rows[2], (std::vector<std::string>{"\r"}));
    EXPECT_EQ(csv.getData(3, 1), "3") << "a last line without a line feed still counts";
}

TEST(HCSVFileTest, OutsideTheTableReadsAsEmptyText) {
    HCSVFile csv(",");
    csv.appendText("a,b,c\nd\n");
    // Row 1 exists but has a single field, so this is a missing column; the next check is a
    // missing row.
    EXPECT_EQ(csv.getData(1, 1), "");
    EXPECT_EQ(csv.getData(7, 0), "");
    EXPECT_EQ(csv.columnCount, 3);
}

TEST(HCSVFileTest, OpenFileAppendsAndReportsUnreadableFiles) {
    AssetSandbox assets;
    assets.write("t.csv", "a,b\n1,2\n");
    HCSVFile csv(",");
    EXPECT_TRUE(csv.openFile("t.csv"));
    EXPECT_TRUE(csv.openFile("t.csv"));
    // Two rows from each of the two opens. The failed opens below must leave this count alone.
    EXPECT_EQ(csv.getRowCount(), 4u);
    EXPECT_FALSE(csv.openFile("missing.csv"));
    EXPECT_FALSE(csv.openFile("../escape.csv"));
    EXPECT_EQ(csv.getRowCount(), 4u);
}

struct NumberCase {
    const char* text;
    int value;
};

class HCSVFileNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(HCSVFileNumberTest, DecimalConversionLikeTheCLibrary) {
    EXPECT_EQ(HCSVFile::toInt(GetParam().text), GetParam().value);
}

// Conversion skips leading spaces, takes a sign and stops at the first character that is not a
// digit. Values out of range stop at the limits of int. The lowest one is written as a subtraction
// because 2147483648 does not fit in an int.
INSTANTIATE_TEST_SUITE_P(Texts, HCSVFileNumberTest,
                         ::testing::Values(NumberCase{"", 0}, NumberCase{"42", 42}, NumberCase{"  -7", -7},
                                           NumberCase{"+3x", 3}, NumberCase{"12abc", 12}, NumberCase{"abc", 0},
                                           NumberCase{"3.9", 3}, NumberCase{"99999999999", 2147483647},
                                           NumberCase{"-99999999999", -2147483647 - 1}));

}  // namespace
