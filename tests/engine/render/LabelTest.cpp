/*
 * Covers the two text drawables: LabelAtlas, which cuts glyphs out of a picture by character code,
 * and LabelTTF, which renders text with a font. The atlas has exact cell sizes, so its results are
 * checked as exact numbers and pixels. TrueType results are mostly checked by relation, such as
 * wider, taller or the same texture. The tests built on RenderFixture load pictures from the
 * fixtures folder; the plain ones use only fonts.
 */
#include <limits>

#include "engine/render/LabelAtlas.h"
#include "engine/render/LabelTTF.h"

#include "RenderFixture.h"

using namespace engine;

class LabelTest : public RenderFixture {};

// glyphs_8x8.png: a 16 × 16 strip of 8 × 8 cells, '0' red, '1' green on the first row,
// '2' blue, '3' yellow on the second.
TEST_F(LabelTest, AtlasMapsCodesToCellsWrappingRowsAndSkipsCharactersOutsideTheMap) {
    LabelAtlas* label = LabelAtlas::create("0123 4", "render/glyphs_8x8.png", 8, 8, '0');
    ASSERT_TRUE(label);
    // Six characters of 8 points give 48: the space and the '4' take up room although nothing is
    // drawn for them.
    EXPECT_EQ(label->getContentSize(), Size(48, 8));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0));

    Rect cell;
    ASSERT_TRUE(label->glyphRect('3', cell));
    // '3' is three codes after '0'. With 16 / 8 = 2 cells a row that is column 1, row 1, so the
    // cell starts at (8, 8), with y counted down from the picture's top.
    EXPECT_EQ(cell.origin, Vec2(8, 8));
    EXPECT_FALSE(label->glyphRect(' ', cell));  // before the first character
    EXPECT_FALSE(label->glyphRect('4', cell));  // past the picture's last row

    auto renderer = makeRenderer();
    Node* root = Node::create();
    root->addChild(label);
    render(*renderer, root);
    const Color4B expected[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                                {255, 255, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}};
    // Samples the middle of each cell, x = 4, 12, up to 44. The last two cells have no glyph and
    // show the black clear colour.
    for (int i = 0; i < 6; ++i) EXPECT_COLOR(pixelAtDesign(*renderer, 8.0f * i + 4, 4), expected[i]) << "cell " << i;
}

TEST_F(LabelTest, AtlasTextChangesAndRefusesAMissingMap) {
    LabelAtlas* label = LabelAtlas::create("0", "render/glyphs_8x8.png", 8, 8, '0');
    ASSERT_TRUE(label);
    label->setString("1111");
    EXPECT_EQ(label->getString(), "1111");
    EXPECT_EQ(label->getContentSize(), Size(32, 8));
    EXPECT_EQ(LabelAtlas::create("0", "render/no_such_font.png", 8, 8, '0'), nullptr);
    // A cell width of 0 leaves no way to divide the picture into columns, so no label is made.
    EXPECT_EQ(LabelAtlas::create("0", "render/glyphs_8x8.png", 0, 8, '0'), nullptr);
}

TEST_F(LabelTest, TrueTypeRendersTintedTextAndRerendersOnChange) {
    LabelTTF* label = LabelTTF::create("LV.1", "DejaVuSans-Bold", 20);
    ASSERT_TRUE(label);
    ASSERT_TRUE(label->getTexture());
    const float shortWidth = label->getContentSize().width;
    EXPECT_GT(shortWidth, 10);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));

    label->setString("LV.100");
    EXPECT_GT(label->getContentSize().width, shortWidth);
    const float height = label->getContentSize().height;
    label->setFontSize(40);
    // Doubling the font size should about double the height; the factor 1.5 leaves room for
    // rounding in the font's metrics.
    EXPECT_GT(label->getContentSize().height, height * 1.5f);
    label->setString("");
    // Empty text has no texture at all. The label stays usable, and the next setString gives it a
    // picture again.
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize().width, 0);

    // A block of glyphs drawn in green: its brightest pixel is pure green.
    label->setString("@@@@");
    label->setColor(Color3B(0, 255, 0));
    label->setPosition(50, 50);
    auto renderer = makeRenderer();
    Node* root = Node::create();
    root->addChild(label);
    render(*renderer, root);
    int greenPixels = 0, otherPixels = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const Color4B c = renderer->readPixel(x, y);
            // The smoothed edges of glyphs blend into black as darker green and fall in neither
            // count. Any red or blue left over would mean that the tint did not reach the whole
            // glyph.
            if (c.g > 200 && c.r < 20 && c.b < 20) ++greenPixels;
            if (c.r > 20 || c.b > 20) ++otherPixels;
        }
    }
    EXPECT_GT(greenPixels, 50);
    EXPECT_EQ(otherPixels, 0);
}

TEST(LabelFontTest, FontNamesMapToDejaVuFiles) {
    // A missing ".ttf" is added and a given one is kept. An unknown or empty name falls back to
    // the regular face, so a label still gets a font.
    const std::string folder = "/usr/share/fonts/truetype/dejavu/";
    EXPECT_EQ(LabelTTF::fontFileForName("DejaVuSans-Bold"), folder + "DejaVuSans-Bold.ttf");
    EXPECT_EQ(LabelTTF::fontFileForName("DejaVuSans.ttf"), folder + "DejaVuSans.ttf");
    EXPECT_EQ(LabelTTF::fontFileForName("Marker Felt"), folder + "DejaVuSans.ttf");
    EXPECT_EQ(LabelTTF::fontFileForName(""), folder + "DejaVuSans.ttf");
}

TEST(LabelWrapTest, LongTextWrapsWithinItsWidth) {
    engine::LabelTTF* line = engine::LabelTTF::create("Touch above the launcher and drag to aim. Let go to shoot.",
                                                      "DejaVuSans", 28);
    ASSERT_TRUE(line);
    const engine::Size single = line->getContentSize();
    line->setWrapWidth(300);
    const engine::Size wrapped = line->getContentSize();
    EXPECT_LE(wrapped.width, 300.0f);
    EXPECT_GE(wrapped.height, single.height * 2.5f) << "three lines or more";
    // A width of 0 turns wrapping off, and the label must return to exactly its one-line size.
    line->setWrapWidth(0);
    EXPECT_EQ(line->getContentSize(), single);
}

// Sizes from layout files are bounded: a font size of a billion renders at 512 pixels, not
// with glyph bitmaps of gigabytes; NaN and negative sizes render at one pixel.
TEST(LabelSizeTest, FontSizesFromFilesAreBounded) {
    engine::LabelTTF* huge = engine::LabelTTF::create("W", "DejaVuSans", 1e9f);
    ASSERT_TRUE(huge);
    // A line's height is not the same as its font size, so the range brackets the 512 pixel limit
    // instead of matching it.
    EXPECT_GT(huge->getContentSize().height, 400.0f);
    EXPECT_LT(huge->getContentSize().height, 700.0f);
    // NaN compares false with everything, so it can slip through a limit written as plain
    // comparisons; it is tested apart from the negative size.
    for (float size : {std::numeric_limits<float>::quiet_NaN(), -30.0f}) {
        engine::LabelTTF* tiny = engine::LabelTTF::create("W", "DejaVuSans", size);
        ASSERT_TRUE(tiny);
        EXPECT_LT(tiny->getContentSize().height, 10.0f);
    }
    // 1e30 is far beyond what an int can hold, so the wrap width needs a bound of its own before
    // it becomes a pixel count.
    huge->setWrapWidth(1e30f);
    EXPECT_LT(huge->getContentSize().height, 700.0f);
}

// Labels of one text, font, size and wrap width share one rendered picture, and a text
// rendered ahead (as a screen does while it loads) is not rendered again.
TEST(LabelCacheTest, OneTextIsRenderedOnceAndShared) {
    // The cache outlives a single test, so counts are taken relative to what earlier tests left in
    // it.
    const size_t before = engine::LabelTTF::cachedTextCount();
    engine::LabelTTF::prerender("Shared text 1", "DejaVuSans-Bold", 31);
    engine::LabelTTF::prerender("Shared text 1", "DejaVuSans-Bold", 31);
    EXPECT_EQ(engine::LabelTTF::cachedTextCount(), before + 1);
    engine::LabelTTF* a = engine::LabelTTF::create("Shared text 1", "DejaVuSans-Bold", 31);
    // The same picture asked for in another way: the ".ttf" name leads to the same file, and 31.2
    // counts as size 31.
    engine::LabelTTF* b = engine::LabelTTF::create("Shared text 1", "DejaVuSans-Bold.ttf", 31.2f);
    // The texture is checked for null as well, since two null textures would compare equal below.
    ASSERT_TRUE(a && b && a->getTexture());
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(engine::LabelTTF::cachedTextCount(), before + 1);
    // Any of the four differing is another picture.
    for (engine::LabelTTF* other : {engine::LabelTTF::create("Shared text 2", "DejaVuSans-Bold", 31),
                                   engine::LabelTTF::create("Shared text 1", "DejaVuSans", 31),
                                   engine::LabelTTF::create("Shared text 1", "DejaVuSans-Bold", 32)}) {
        ASSERT_TRUE(other);
        EXPECT_NE(other->getTexture(), a->getTexture());
    }
    b->setWrapWidth(60);
    EXPECT_NE(b->getTexture(), a->getTexture());
    EXPECT_GT(b->getContentSize().height, a->getContentSize().height);
    // One shared picture, three variants and the wrapped text make five. Wrapping b gave it a new
    // entry and left the picture that a uses alone.
    EXPECT_EQ(engine::LabelTTF::cachedTextCount(), before + 5);
}
