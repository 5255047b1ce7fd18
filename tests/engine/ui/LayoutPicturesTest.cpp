/*
 * Pins down what LayoutPictures takes out of a layout's JSON: which keys name pictures or texts,
 * in what order, and which values fill the gaps. Both calls take the raw string and return a list,
 * so the layouts are built inline. Text that doesn't parse gives an empty list, while passing a
 * limit keeps what was found before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/LayoutPictures.h"

using engine::ui::LayoutPictures;

namespace {

TEST(LayoutPicturesTest, NamesEachPictureOnceInOrder) {
    const std::string layout = R"({"root":{"kind":"Panel","children":[
        {"kind":"ImageView","texture":"a.png"},
        {"kind":"Button","normal":"b.png","pressed":"c.png","disabled":""},
        {"kind":"CheckBox","box":"d.png","cross":"e.png"},
        {"kind":"TextAtlas","charMap":"font.png","text":"x.png"},
        {"kind":"LoadingBar","texture":"a.png"}]}})";
    // "a.png" is named twice but listed once, at its first place; the empty "disabled" adds
    // nothing, and "x.png" is a text value, not a picture.
    EXPECT_EQ(LayoutPictures::of(layout), (std::vector<std::string>{"a.png", "b.png", "c.png", "d.png", "e.png", "font.png"}));
}

TEST(LayoutPicturesTest, RefusesBrokenTextAndStopsAtItsLimits) {
    EXPECT_TRUE(LayoutPictures::of("").empty());
    EXPECT_TRUE(LayoutPictures::of("{\"root\":").empty());
    // Deeper than the limit: the picture is not reached.
    std::string deep = R"({"texture":"top.png","c":)";
    for (int i = 0; i < LayoutPictures::kMaxDepth + 5; ++i) deep += R"({"c":)";
    deep += R"({"texture":"deep.png"})";
    // Must close as many objects as were opened, with one more brace for the outermost, or the
    // text would be broken and even "top.png" would be lost.
    for (int i = 0; i < LayoutPictures::kMaxDepth + 5; ++i) deep += "}";
    deep += "}";
    EXPECT_EQ(LayoutPictures::of(deep), std::vector<std::string>{"top.png"});
    std::string many = "[";
    // Each name differs (p0.png, p1.png and on), so the cap ends the list, not the dropping of
    // repeats.
    for (size_t i = 0; i < LayoutPictures::kMaxPictures + 10; ++i)
        many += (i ? "," : "") + std::string(R"({"texture":"p)") + std::to_string(i) + R"(.png"})";
    many += "]";
    EXPECT_EQ(LayoutPictures::of(many).size(), LayoutPictures::kMaxPictures);
    // A mebibyte of "[" once ran the stack out in a recursive parser.
    const std::string nested(1 << 20, '[');
    EXPECT_TRUE(LayoutPictures::of(nested).empty());
    EXPECT_TRUE(LayoutPictures::textsOf(nested).empty());
}

}  // namespace

TEST(LayoutPicturesTest, NamesTheTextsOfTextWidgetsAndButtonTitles) {
    const std::string layout = R"({"root":{"kind":"Panel","children":[
        {"kind":"Text","text":"Rate us","font":"DejaVuSans-Bold","fontSize":40},
        {"kind":"Button","normal":"b.png","title":{"text":"Rate","size":30}},
        {"kind":"Text","text":"Play on","wrapWidth":200},
        {"kind":"Button","normal":"c.png"}]}})";
    const auto texts = LayoutPictures::textsOf(layout);
    // Four widgets give three texts, since the last button has no title; stops here on a mismatch
    // because the lines below index the list.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "Rate us");
    EXPECT_EQ(texts[0].font, "DejaVuSans-Bold");
    EXPECT_EQ(texts[0].size, 40.0f);
    EXPECT_EQ(texts[1].text, "Rate");
    EXPECT_EQ(texts[1].font, "DejaVuSans");  // GUIReader's defaults
    EXPECT_EQ(texts[1].size, 30.0f);
    EXPECT_EQ(texts[2].size, 24.0f);
    EXPECT_EQ(texts[2].wrapWidth, 200.0f);
    EXPECT_TRUE(LayoutPictures::textsOf("{\"root\":").empty());
}
