/*
 * Pins down how engine::Value converts, looks up, copies and changes kind. A table runs several
 * inputs through the four scalar conversions, and the later tests work on nested arrays and
 * dictionaries, reading missing entries, copying, moving and writing through the accessors. The
 * tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/platform/Value.h"

using engine::Value;

namespace {

struct Conversion {
    Value value;
    bool asBool;
    int asInt;
    double asDouble;
    std::string asString;
};

TEST(ValueTest, ConversionsNeverFail) {
    // Numbers outside the int range saturate (-1e30 gives INT_MIN) and 3.9 truncates to 3. A
    // string converts through the number it starts with, so " 12.5" gives 12 and true, while
    // "false" and "{1,2}" hold no leading number and give 0 and false.
    const Conversion cases[] = {
        {Value(), false, 0, 0.0, ""},
        {Value(true), true, 1, 1.0, "true"},
        {Value(-7), true, -7, -7.0, "-7"},
        {Value(3.9), true, 3, 3.9, "3.9"},
        {Value(-1e30), true, INT_MIN, -1e30, "-1e+30"},
        {Value("32"), true, 32, 32.0, "32"},
        {Value(" 12.5"), true, 12, 12.5, " 12.5"},
        {Value("+4"), true, 4, 4.0, "+4"},
        {Value("0"), false, 0, 0.0, "0"},
        {Value("false"), false, 0, 0.0, "false"},
        {Value("{1,2}"), false, 0, 0.0, "{1,2}"},
        {Value(LLONG_MAX), true, INT_MAX, 9.2233720368547758e18, "9223372036854775807"},
        {Value(Value::Array{Value(1)}), false, 0, 0.0, ""},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(ValueTest, LookupOfAbsentOrMismatchedGivesNull) {
    Value dict(Value::Dictionary{{"a", Value(Value::Dictionary{{"b", Value(1)}})}});
    EXPECT_EQ(dict["a"]["b"].asInt(), 1);
    // A miss yields a null Value that can itself be indexed, so a path is followed without
    // checking each step.
    EXPECT_TRUE(dict["missing"]["b"].isNull());
    EXPECT_TRUE(Value("text")["a"].isNull());
    EXPECT_TRUE(Value(5).asArray().empty());
    EXPECT_TRUE(Value(5).asDictionary().empty());
}

TEST(ValueTest, CopiesAreIndependent) {
    Value original(Value::Array{Value(Value::Array{Value(1)})});
    Value copy = original;
    // Changes the copy at both depths; a copy sharing its inner array would turn the original's
    // [1] into [1, 2].
    copy.asArray()[0].asArray().push_back(Value(2));
    copy.asArray().push_back(Value("x"));

    EXPECT_EQ(original, Value(Value::Array{Value(Value::Array{Value(1)})}));
    EXPECT_EQ(copy.asArray().size(), 2u);
    EXPECT_NE(copy, original);

    Value moved = std::move(copy);
    // This check comes before asArray(), which may turn the null value into an empty array.
    EXPECT_TRUE(copy.isNull());  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(copy.asArray().empty());
    EXPECT_EQ(moved.asArray().size(), 2u);
}

TEST(ValueTest, WritingIntoAnotherKindMakesAnEmptyContainer) {
    Value value;
    value.asDictionary()["k"] = Value(1);
    EXPECT_EQ(value.getType(), Value::Type::Dictionary);
    // Asking for the other kind drops the old content: "k" is gone and the array holds only the 2.
    value.asArray().push_back(Value(2));
    EXPECT_EQ(value, Value(Value::Array{Value(2)}));
}

}  // namespace
