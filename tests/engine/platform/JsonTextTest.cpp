/*
 * Checks the guards between JSON text and the engine: a depth count made before parsing, readable
 * error texts, and number conversions that clamp. JsonText::parse refuses text nested beyond
 * kMaxDepth, and ArmatureFileParser reports the same reason for animation files. The field tests
 * feed in numbers far outside their target ranges and expect the nearest bound.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/armature/ArmatureFileParser.h"
#include "engine/armature/JsonFields.h"
#include "engine/platform/JsonText.h"

namespace {

using engine::JsonText;

// Wraps inner in depth pairs of square brackets: nested(2) gives "[[]]".
std::string nested(int depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonTextTest, NestingDepthCountsBracketsOutsideStringsOnly) {
    struct Case {
        const char* text;
        int depth;
    };
    // In the fourth case the object, its array, the inner object and the empty array make 4. An
    // escaped quote does not end a string, but the quote after an escaped backslash does. In the
    // last case the unmatched closing brackets must not take the count below zero, or the final
    // "[" would not reach 1.
    const Case cases[] = {
        {"", 0},
        {"3", 0},
        {"[]", 1},
        {R"({"a": [1, {"b": []}], "c": {}})", 4},
        {R"(["[[[[", "\"[[", "\\"])", 1},
        {R"({"a": "}}}]]]"})", 1},
        {"]]]][", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonText::nestingDepth(c.text, std::char_traits<char>::length(c.text)), c.depth);
    }
}

// A million brackets once ran the recursive parser out of stack.
TEST(JsonTextTest, ParsesUpToTheDepthBoundAndRefusesDeeperWithoutRecursion) {
    rapidjson::Document document;
    std::string error;
    EXPECT_TRUE(JsonText::parse(document, nested(JsonText::kMaxDepth), &error));
    EXPECT_FALSE(JsonText::parse(document, nested(JsonText::kMaxDepth + 1), &error));
    EXPECT_EQ(error, "nested deeper than 256");
    EXPECT_FALSE(JsonText::parse(document, std::string(1000000, '['), &error));
    EXPECT_FALSE(JsonText::parse(document, "{\"a\": ", &error));
    // The text has six characters, so column 7 is the place just past its end where a value was
    // expected.
    EXPECT_EQ(error, "not JSON: line 1, column 7: Invalid value.");
    // The 17 characters hold the escape sequence for a nul, not a raw nul byte. This call also
    // shows that the error argument may be left out.
    EXPECT_TRUE(JsonText::parse(document, std::string("{\"a\": \"x\\u0000y\"}", 17)));
}

TEST(JsonTextTest, AnimationFilesNestedTooDeepAreRefusedWithTheReason) {
    std::string error;
    EXPECT_FALSE(engine::ArmatureFileParser::parse("{\"armatures\": " + nested(100000) + "}", &error));
    EXPECT_EQ(error, "nested deeper than 256");
}

// Numbers beyond int range clamp instead of converting with undefined behaviour.
TEST(JsonFieldsTest, NumbersBeyondIntRangeClamp) {
    rapidjson::Document document;
    ASSERT_TRUE(JsonText::parse(document, R"({"big": 1e300, "small": -1e300, "frame": 2147483648.5,
        "color": [1e300, -1e300, 128.9], "opacity": 1e20})"));
    EXPECT_EQ(engine::json::getInt(document, "big", 0), INT_MAX);
    EXPECT_EQ(engine::json::getInt(document, "small", 0), INT_MIN);
    EXPECT_EQ(engine::json::getInt(document, "frame", 0), INT_MAX);
    // Color channels clamp to 0 through 255, and a fraction is cut off rather than rounded: 128.9
    // becomes 128.
    EXPECT_EQ(engine::json::getColor(document, "color", engine::Color3B()), engine::Color3B(255, 0, 128));
    EXPECT_EQ(engine::json::getOpacity(document, "opacity", 0), 255);
    // NaN compares false with both bounds, so clamping alone would not catch it; it converts to 0.
    EXPECT_EQ(engine::json::clampedInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

// Lengths are clamped to a million frames, so frame numbers stay inside int range.
TEST(JsonFieldsTest, MovementLengthsBeyondTheFrameBoundClamp) {
    // The blend of 1e40 is beyond even the range of a float. The event at 999999 lies just inside
    // the clamped length and is kept.
    const std::string text = R"({"armatures": [{"name": "a", "bones": [{"name": "b"}], "movements": [
        {"name": "long", "fps": 1e30, "frames": 1e300, "blend": 1e40, "events": [{"frame": 999999, "name": "e"}]}]}]})";
    const auto armatures = engine::ArmatureFileParser::parse(text);
    ASSERT_TRUE(armatures.has_value());
    const engine::MovementData* movement = armatures->front().findMovement("long");
    ASSERT_NE(movement, nullptr);
    EXPECT_EQ(movement->durationFrames, 1000000.0f);
    EXPECT_EQ(movement->fps, 1000.0f);
    EXPECT_EQ(movement->blendFrames, 1000000.0f);
    EXPECT_EQ(movement->events.size(), 1u);
}

}  // namespace
