/*
 * Checks that a property list survives being written and read back, and that unreadable input
 * gives an empty dictionary, not a partial one. The in-memory tests pass text between
 * writeDictionary and parseDictionary. The file tests use readDictionary, which finds its file
 * under the shared FileUtils asset root, so their fixture swaps that root and puts it back. They
 * also count log lines, since a missing file is silent and a malformed one is reported.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "engine/platform/TempFolder.h"

using engine::PropertyList;
using engine::Value;

namespace {

// Builds one dictionary with the values a writer or reader is most likely to lose: extremes,
// whitespace, markup characters, empty containers and nesting.
Value::Dictionary everyKind() {
    Value::Dictionary inner;
    inner["radius"] = Value("16");
    inner["position"] = Value("{0,0}");
    Value::Array polygon1{Value("{-10,-10}"), Value("{10,-10}"), Value("{0,12.5}")};
    Value::Array polygon2{Value("{1,2}")};

    Value::Dictionary dict;
    dict["yes"] = Value(true);
    dict["no"] = Value(false);
    dict["zero"] = Value(0);
    dict["negative"] = Value(-42);
    // The magnitude of LLONG_MIN does not fit in a long long, so reading the digits first and
    // negating afterwards would overflow.
    dict["widest"] = Value(LLONG_MIN);
    // 0.1 has no exact binary form, so it compares equal only if enough digits are written.
    dict["tenth"] = Value(0.1);
    dict["large"] = Value(-1.5e300);
    // A real without a fraction must come back as a real, not as an integer.
    dict["whole real"] = Value(32.0);
    dict["text"] = Value("a < b && c > \"d\" 'e'");
    // XML parsers turn a raw CR LF into a single LF, so the carriage return survives only if the
    // writer escapes it. The padding must not be trimmed either.
    dict["spaces"] = Value("  padded\r\n\ttext  ");
    dict["only spaces"] = Value(" \t ");
    dict["empty text"] = Value("");
    dict["utf-8 \xE4\xB8\xAD"] = Value("\xC3\xA9t\xC3\xA9");
    dict[""] = Value("empty key");
    dict["empty array"] = Value(Value::Array{});
    dict["empty dict"] = Value(Value::Dictionary{});
    dict["circle"] = Value(inner);
    dict["polygons"] = Value(Value::Array{Value(polygon1), Value(polygon2), Value(Value::Array{})});
    dict["mixed"] =
        Value(Value::Array{Value(1), Value(2.5), Value(inner), Value(Value::Array{Value(true)})});
    return dict;
}

TEST(PropertyListTest, WrittenDictionaryReadsBackEqual) {
    const Value::Dictionary original = everyKind();
    const std::string text = PropertyList::writeDictionary(original);
    const Value::Dictionary back = PropertyList::parseDictionary(text);

    EXPECT_EQ(Value(back), Value(original)) << text;
    EXPECT_EQ(back.at("widest").getType(), Value::Type::Integer);
    EXPECT_EQ(back.at("whole real").getType(), Value::Type::Real);
    // Writing the result again must give the same text, so neither key order nor number format may
    // drift from one save to the next.
    EXPECT_EQ(PropertyList::writeDictionary(back), text);
}

TEST(PropertyListTest, MalformedTextGivesAnEmptyDictionary) {
    // One bad element spoils the whole list: in the last case the valid integer 1 before the
    // unknown tag is not kept. Numbers must be used up to the end, so "12x" is refused instead of
    // read as 12.
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>x</string>",       // never closed
        "<plist><array><string>x</string></array></plist>",  // root is no dictionary
        "<plist></plist>",
        "<plist><dict><key>a</key></dict></plist>",  // key without value
        "<plist><dict><string>x</string><string>y</string></dict></plist>",
        "<plist><dict><key>a</key><integer>12x</integer></dict></plist>",
        "<plist><dict><key>a</key><real></real></dict></plist>",
        "<plist><dict><key>a</key><blob>x</blob></dict></plist>",
        "<plist><dict><key>a</key><array><integer>1</integer><wat/></array></dict></plist>",
    };
    for (const char* text : cases) EXPECT_TRUE(PropertyList::parseDictionary(text).empty()) << text;
}

TEST(PropertyListTest, AcceptsABareDictionaryAndSpacedNumbers) {
    Value::Dictionary dict = PropertyList::parseDictionary(
        "<dict><key>n</key><integer> +7 </integer><key>r</key><real>\n-2.5e1\n</real>"
        "<!-- a comment --><key>s</key><string/></dict>");
    EXPECT_EQ(Value(dict),
              Value(Value::Dictionary{{"n", Value(7)}, {"r", Value(-25.0)}, {"s", Value("")}}));
}

class PropertyListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedRoot = engine::FileUtils::getInstance()->getAssetRoot();
        // The macro has to name the folder that holds "plist/", as the tests below ask for their
        // files relative to it.
        engine::FileUtils::getInstance()->setAssetRoot(BJ_TEST_FIXTURES);
    }
    void TearDown() override { engine::FileUtils::getInstance()->setAssetRoot(m_savedRoot); }

    std::string m_savedRoot;
};

TEST_F(PropertyListFileTest, ReadsAShapeFileThroughTheAssetRoot) {
    // Wrapped in a Value so that nested entries can be reached by chained keys.
    Value root(PropertyList::readDictionary("plist/shape.plist"));

    EXPECT_EQ(root["metadata"]["format"].asInt(), 1);
    EXPECT_EQ(root["metadata"]["ptm_ratio"].asFloat(), 32.0f);
    const Value& gem = root["bodies"]["gem"];
    // Points stay plain text at this level; the property list does not split them into numbers.
    EXPECT_EQ(gem["anchorpoint"].asString(), "{0.5,0.5}");
    const Value::Array& fixtures = gem["fixtures"].asArray();
    // An ASSERT, because the lines below index the second fixture.
    ASSERT_EQ(fixtures.size(), 2u);
    const Value::Array& polygons = fixtures[0]["polygons"].asArray();
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].asArray().size(), 3u);
    EXPECT_EQ(polygons[0].asArray()[2].asString(), "{0,12.5}");
    EXPECT_FALSE(fixtures[0]["isSensor"].asBool());
    EXPECT_EQ(fixtures[1]["circle"]["radius"].asFloat(), 16.0f);
    EXPECT_TRUE(fixtures[1]["isSensor"].asBool());
}

TEST_F(PropertyListFileTest, UnreadableFilesGiveAnEmptyDictionary) {
    engine::setLogQuiet(true);
    unsigned long logged = engine::logLineCount();
    EXPECT_TRUE(PropertyList::readDictionary("plist/missing.plist").empty());
    // This path climbs out of the root, so it is refused and gives the same silent, empty result
    // as a missing file.
    EXPECT_TRUE(PropertyList::readDictionary("../fixtures/plist/shape.plist").empty());
    EXPECT_EQ(engine::logLineCount(), logged);

    EXPECT_TRUE(PropertyList::readDictionary("plist/malformed.plist").empty());
    // A file that is found but cannot be parsed is reported with exactly one line. The counter
    // goes on counting while the log is quiet, which this check depends on.
    EXPECT_EQ(engine::logLineCount(), logged + 1);
    engine::setLogQuiet(false);

    TempFolder folder;
    writeFileBytes(folder.file("empty.plist"), "");
    // The empty file lives in the temporary folder, so the root moves there; TearDown puts back
    // the one saved in SetUp.
    engine::FileUtils::getInstance()->setAssetRoot(folder.path());
    EXPECT_TRUE(PropertyList::readDictionary("empty.plist").empty());
}

}  // namespace
