#include "engine/render/Sprite.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "RenderFixture.h"
#include "engine/base/ScreenShape.h"
#include "engine/render/Backdrop.h"
#include "engine/scene/LayerColor.h"

using namespace engine;

namespace {
const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kWhite(255, 255, 255, 255);
const Color4B kYellow(255, 255, 0, 255);

// A solid sprite covering [x0, x1] × [y0, y1] in its parent.
Sprite* bar(const Color4B& color, float x0, float x1, float y0, float y1) {
    Sprite* s = Sprite::createWithTexture(Texture2D::createWithImage(Image(1, 1, color)));
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(x0, y0);
    s->setScale(x1 - x0, y1 - y0);
    return s;
}
}  // namespace

class RendererTest : public RenderFixture {};

TEST_F(RendererTest, SiblingsDrawByZThenArrivalAndNegativeZGoesBehindTheParent) {
    auto renderer = makeRenderer();
    Node* root = Node::create();
    root->addChild(bar(kRed, 10, 60, 50, 60), 1);
    root->addChild(bar(kGreen, 5, 70, 50, 60), 0);
    root->addChild(bar(kBlue, 40, 90, 50, 60), 1);
    Sprite* parent = Sprite::createWithTexture(solidTexture(100, 20, kWhite));
    parent->setAnchorPoint(Vec2(0, 0));
    parent->addChild(bar(kYellow, 0, 20, 0, 20), -1);
    parent->addChild(bar(kYellow, 80, 100, 0, 20), 1);
    root->addChild(parent);
    render(*renderer, root);

    EXPECT_COLOR(pixelAtDesign(*renderer, 7, 55), kGreen);
    EXPECT_COLOR(pixelAtDesign(*renderer, 25, 55), kRed);   // z 1 over z 0 though added earlier
    EXPECT_COLOR(pixelAtDesign(*renderer, 45, 55), kBlue);  // same z: the later one on top
    EXPECT_COLOR(pixelAtDesign(*renderer, 95, 55), kBlack);
    EXPECT_COLOR(pixelAtDesign(*renderer, 10, 10), kWhite);   // behind its parent
    EXPECT_COLOR(pixelAtDesign(*renderer, 90, 10), kYellow);  // in front of it
}

TEST_F(RendererTest, RotatedAndScaledSpriteLandsWhereItsTransformSays) {
    auto renderer = makeRenderer();
    // 40 × 20, left half red, right half blue. Scaled to 60 × 10 and turned a quarter
    // clockwise about its centre: the left (red) end points up.
    Sprite* sprite = Sprite::create("render/bar_red_blue.png");
    ASSERT_TRUE(sprite);
    sprite->setPosition(50, 50);
    sprite->setScale(1.5f, 0.5f);
    sprite->setRotation(90);
    Node* root = Node::create();
    root->addChild(sprite);
    render(*renderer, root);

    EXPECT_COLOR(pixelAtDesign(*renderer, 50, 75), kRed);
    EXPECT_COLOR(pixelAtDesign(*renderer, 47, 60), kRed);
    EXPECT_COLOR(pixelAtDesign(*renderer, 50, 25), kBlue);
    EXPECT_COLOR(pixelAtDesign(*renderer, 52, 40), kBlue);
    EXPECT_COLOR(pixelAtDesign(*renderer, 50, 85), kBlack);  // beyond the scaled length
    EXPECT_COLOR(pixelAtDesign(*renderer, 58, 50), kBlack);  // beyond the squeezed width
    EXPECT_COLOR(pixelAtDesign(*renderer, 42, 50), kBlack);
}

TEST_F(RendererTest, QuarterTurnsKeepTheTextureTurned) {
    // An upright rectangle made of turned texture: the software renderer must not draw it
    // as a plain copy. The red (left) end ends up where the turn sends it.
    struct Case {
        float degrees;
        float redX, redY, blueX, blueY;
    };
    const Case cases[] = {{90, 50, 62, 50, 38}, {270, 50, 38, 50, 62}, {180, 62, 50, 38, 50}, {-90, 50, 38, 50, 62}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        auto renderer = makeRenderer();
        Sprite* sprite = Sprite::create("render/bar_red_blue.png");
        ASSERT_TRUE(sprite);
        sprite->setPosition(50, 50);
        sprite->setRotation(c.degrees);
        Node* root = Node::create();
        root->addChild(sprite);
        render(*renderer, root);
        EXPECT_COLOR(pixelAtDesign(*renderer, c.redX, c.redY), kRed);
        EXPECT_COLOR(pixelAtDesign(*renderer, c.blueX, c.blueY), kBlue);
    }
}

TEST_F(RendererTest, PictureRowsKeepTheirOrderAndAlphaBlends) {
    auto renderer = makeRenderer();
    Sprite* sprite = Sprite::create("render/top_white_bottom_green.png");  // bottom half is green at alpha 128
    ASSERT_TRUE(sprite);
    sprite->setAnchorPoint(Vec2(0, 0));
    Node* root = Node::create();
    root->addChild(sprite);
    render(*renderer, root);

    EXPECT_COLOR(pixelAtDesign(*renderer, 8, 12), kWhite);
    EXPECT_COLOR(pixelAtDesign(*renderer, 8, 4), Color4B(0, 128, 0, 255));
}

TEST_F(RendererTest, TintOpacityFlipAndTextureRect) {
    auto renderer = makeRenderer();
    Node* root = Node::create();
    Sprite* tinted = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
    tinted->setAnchorPoint(Vec2(0, 0));
    tinted->setColor(Color3B(255, 0, 0));
    tinted->setOpacity(128);
    root->addChild(tinted);
    Sprite* flipped = Sprite::create("render/bar_red_blue.png");
    flipped->setAnchorPoint(Vec2(0, 0));
    flipped->setPosition(0, 40);
    flipped->setFlippedX(true);
    root->addChild(flipped);
    Sprite* cropped = Sprite::create("render/bar_red_blue.png");
    cropped->setTextureRect(Rect(20, 0, 20, 20));
    cropped->setAnchorPoint(Vec2(0, 0));
    cropped->setPosition(50, 40);
    root->addChild(cropped);
    // Opacity cascades from the parent.
    Node* faded = Node::create();
    faded->setOpacity(0);
    faded->addChild(bar(kWhite, 60, 80, 0, 20));
    root->addChild(faded);
    render(*renderer, root);

    EXPECT_COLOR(pixelAtDesign(*renderer, 10, 10), Color4B(128, 0, 0, 255));
    EXPECT_COLOR(pixelAtDesign(*renderer, 5, 50), kBlue);
    EXPECT_COLOR(pixelAtDesign(*renderer, 35, 50), kRed);
    EXPECT_EQ(cropped->getContentSize(), Size(20, 20));
    EXPECT_COLOR(pixelAtDesign(*renderer, 55, 50), kBlue);
    EXPECT_COLOR(pixelAtDesign(*renderer, 65, 50), kBlue);
    EXPECT_COLOR(pixelAtDesign(*renderer, 70, 10), kBlack);
}

TEST_F(RendererTest, VisibleAreaIsScaledIntoTheOutputWithBars) {
    // 100 × 100 points into 200 × 100 pixels: scale 1, bars of 50 pixels each side.
    auto renderer = makeRenderer(200, 100);
    renderer->setVisibleSize(Size(100, 100));
    Node* root = Node::create();
    root->addChild(bar(kRed, 0, 10, 0, 10));
    render(*renderer, root, Color4B(40, 40, 40, 255));

    EXPECT_COLOR(renderer->readPixel(10, 50), kBlack);
    EXPECT_COLOR(renderer->readPixel(190, 50), kBlack);
    EXPECT_COLOR(renderer->readPixel(100, 50), Color4B(40, 40, 40, 255));
    EXPECT_COLOR(renderer->readPixel(55, 95), kRed);  // design (5, 5), y flipped
}

TEST(ViewportTest, FitsByTheNarrowerSideAndMapsBothWays) {
    struct Case {
        Size visible;
        float outW, outH;
        float scale, offsetX, offsetY;
    };
    const Case cases[] = {
        {{720, 1280}, 360, 640, 0.5f, 0, 0},
        {{720, 1280}, 800, 1280, 1.0f, 40, 0},   // wider window: bars left and right
        {{720, 1280}, 720, 1480, 1.0f, 0, 100},  // taller window: bars top and bottom
        {{720, 960}, 405, 720, 0.5625f, 0, 90},
    };
    for (const Case& c : cases) {
        const Viewport v = Viewport::fit(c.visible, c.outW, c.outH);
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_FLOAT_EQ(v.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(v.offsetY, c.offsetY);
        const Vec2 topLeft = v.toPixels(Vec2(0, c.visible.height));
        EXPECT_FLOAT_EQ(topLeft.x, c.offsetX);
        EXPECT_FLOAT_EQ(topLeft.y, c.offsetY);
        const Vec2 back = v.toDesign(v.toPixels(Vec2(123, 456)));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 456, 1e-3);
    }
}

// A portrait screen (72 x 128 points) kept under a landscape window: shown in the area of the
// window's shape around its column, the backdrop and the screen's colour layers reach the
// new edges (no bars), a small colour layer stays as it was, and touches map through the
// same area.
TEST_F(RendererTest, AKeptScreenShownInAWiderAreaHasNoBars) {
    const ScreenShape tall = ScreenShape::withPolicy(Size(72, 128), Size(72, 128), ResolutionPolicy::FixedWidth);
    Node* root = Node::create();
    Backdrop* backdrop = Backdrop::create("render/top_white_bottom_green.png", tall);
    ASSERT_NE(backdrop, nullptr);
    root->addChild(backdrop);
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 255, 80), 72, 128);
    LayerColor* badge = LayerColor::create(Color4B(255, 0, 0, 255), 10, 10);
    badge->setPosition(31, 59);
    root->addChild(dim);
    root->addChild(badge);
    const Rect area = tall.areaAround(Size(288, 128));
    EXPECT_FLOAT_EQ(area.size.width, 288.0f);
    EXPECT_FLOAT_EQ(area.origin.x, -108.0f);
    root->coverArea(area, Rect(0, 0, 72, 128));
    EXPECT_FLOAT_EQ(dim->getPositionX(), -108.0f);
    EXPECT_FLOAT_EQ(dim->getContentSize().width, 288.0f);
    EXPECT_FLOAT_EQ(badge->getContentSize().width, 10.0f);

    auto renderer = makeRenderer(288, 128);
    renderer->setVisibleArea(area);
    render(*renderer, root);
    for (int x = 0; x < 288; x += 3) {
        const Color4B c = renderer->readPixel(x, 20);
        EXPECT_GT(c.r + c.g + c.b, 100) << "bar at x " << x;
        EXPECT_GT(c.b, 60) << "no dimming at x " << x;
    }
    // The badge, at design (36, 64), is drawn at the middle of the window.
    EXPECT_COLOR(renderer->readPixel(144, 64), Color4B(255, 0, 0, 255));
    const Vec2 middle = renderer->getViewport().toDesign(Vec2(144, 64));
    EXPECT_NEAR(middle.x, 36.0f, 0.01f);
    EXPECT_NEAR(middle.y, 64.0f, 0.01f);
}

TEST_F(RendererTest, DeviceCopyGoesWhenTheTextureDies) {
    auto renderer = makeRenderer();
    {
        Node* root = Node::create();
        root->retain();
        root->addChild(bar(kRed, 0, 10, 0, 10));
        render(*renderer, root);
        EXPECT_EQ(renderer->getUploadedTextureCount(), 1u);
        AutoreleasePool::getInstance()->clear();
        root->release();
    }
    EXPECT_EQ(renderer->getUploadedTextureCount(), 0u);
}

TEST_F(RendererTest, LastFrameIsSavedAsPng) {
    auto renderer = makeRenderer(32, 16);
    Node* root = Node::create();
    root->addChild(bar(kBlue, 0, 16, 0, 16));
    render(*renderer, root);
    const std::string path = ::testing::TempDir() + "bj_last_frame.png";
    ASSERT_TRUE(renderer->saveLastFrame(path));
    Image saved;
    ASSERT_TRUE(saved.initWithFile(path));
    EXPECT_EQ(saved.getWidth(), 32);
    EXPECT_COLOR(saved.getPixel(4, 4), kBlue);
    EXPECT_COLOR(saved.getPixel(20, 4), kBlack);
    std::remove(path.c_str());
}

// A landscape frame: the backdrop fills the frame edge to edge with no seam, the copy on the
// column full bright and the side copies shaded.
TEST_F(RendererTest, BackdropCoversAWideFrameWithShadedSides) {
    const ScreenShape shape = ScreenShape::withPolicy(Size(288, 128), Size(72, 128), ResolutionPolicy::FixedHeight);
    Backdrop* backdrop = Backdrop::create("render/top_white_bottom_green.png", shape);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->tileCount(), 3);
    auto renderer = makeRenderer(288, 128);
    renderer->setVisibleSize(Size(288, 128));
    render(*renderer, backdrop);
    for (int x = 0; x < 288; ++x) {
        const Color4B c = pixelAtDesign(*renderer, static_cast<float>(x), 100.0f);
        EXPECT_GT(c.r, 120) << "seam or gap at x " << x;
    }
    EXPECT_GT(pixelAtDesign(*renderer, 144, 100).r, 240);
    EXPECT_LT(pixelAtDesign(*renderer, 10, 100).r, 200);
    EXPECT_EQ(Backdrop::create("render/missing.png", shape), nullptr);
}

// Where the frame's scale puts the copies' shared edges between pixels (a 720 × 1280 column
// in a 1040 × 585 window), every column is still covered: the software renderer used to
// truncate each copy's corner and size apart and leave a black column.
TEST_F(RendererTest, BackdropLeavesNoColumnAtAFractionalScale) {
    for (const Size frame : {Size(1040, 585), Size(1366, 768), Size(1000, 999)}) {
        const ScreenShape shape = ScreenShape::withPolicy(frame, Size(720, 1280), ResolutionPolicy::FixedHeight);
        // The column's own shape, as the game's backgrounds have.
        Backdrop* backdrop = Backdrop::create("render/column_9x16.png", shape);
        ASSERT_NE(backdrop, nullptr);
        auto renderer = makeRenderer(static_cast<int>(frame.width), static_cast<int>(frame.height));
        renderer->setVisibleSize(shape.visible());
        render(*renderer, backdrop);
        const Image pixels = renderer->readPixels();
        for (int x = 0; x < pixels.getWidth(); ++x) {
            EXPECT_GT(pixels.getPixel(x, pixels.getHeight() / 10).r, 120) << "a gap at x " << x << " in " << frame.width;
        }
    }
}

// What a screen puts on its backdrop (the loading picture and spinner) shows over every copy.
TEST_F(RendererTest, PicturesAddedToABackdropDrawOverIt) {
    const ScreenShape shape = ScreenShape::withPolicy(Size(288, 128), Size(72, 128), ResolutionPolicy::FixedHeight);
    Backdrop* backdrop = Backdrop::create("render/top_white_bottom_green.png", shape);
    ASSERT_NE(backdrop, nullptr);
    LayerColor* marker = LayerColor::create(Color4B(255, 0, 0, 255), 20, 20);
    marker->setPosition(134, 90);
    backdrop->addChild(marker);
    auto renderer = makeRenderer(288, 128);
    renderer->setVisibleSize(Size(288, 128));
    render(*renderer, backdrop);
    const Color4B c = pixelAtDesign(*renderer, 144, 100);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
}

// Software drawing keeps a stretched (or flipped) copy of a picture drawn at one size frame
// after frame, and a solid picture for a see-through fill: the frames drawn from those
// copies look like the first, drawn directly.
TEST_F(RendererTest, KeptCopiesDrawLikeTheFirstFrame) {
    auto renderer = makeRenderer();
    Node* root = Node::create();
    root->retain();
    root->addChild(LayerColor::create(kWhite, 100, 100));
    Sprite* stretched = Sprite::create("render/bar_red_blue.png");  // 40 × 20, red then blue
    ASSERT_TRUE(stretched);
    stretched->setAnchorPoint(Vec2(0, 0));
    stretched->setPosition(0, 60);
    stretched->setScale(2.0f, 1.5f);
    root->addChild(stretched);
    Sprite* flipped = Sprite::create("render/bar_red_blue.png");
    flipped->setAnchorPoint(Vec2(0, 0));
    flipped->setPosition(10, 30);
    flipped->setFlippedX(true);
    root->addChild(flipped);
    root->addChild(LayerColor::create(Color4B(0, 0, 0, 128), 50, 20));  // a dimming strip
    struct Probe {
        float x, y;
        Color4B color;
    };
    const Probe probes[] = {{5, 70, kRed},   {75, 70, kBlue},  {82, 70, kWhite},
                            {15, 40, kBlue}, {45, 40, kRed},   {10, 10, Color4B(127, 127, 127, 255)},
                            {60, 10, kWhite}};
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        render(*renderer, root);
        for (const Probe& p : probes) EXPECT_COLOR(pixelAtDesign(*renderer, p.x, p.y), p.color);
    }
    // The stretched bar, the flipped bar and the strip's solid picture.
    EXPECT_EQ(renderer->getScaledCopyCount(), 3u);
    root->removeChild(stretched, true);
    AutoreleasePool::getInstance()->clear();
    render(*renderer, root);
    EXPECT_COLOR(pixelAtDesign(*renderer, 75, 70), kWhite);
    root->release();
    AutoreleasePool::getInstance()->clear();
    TextureCache::getInstance()->removeAllTextures();
    EXPECT_EQ(renderer->getScaledCopyCount(), 1u);  // only the solid picture, owned by no texture
}

// A picture whose size changes every frame (growing in an action) is never kept.
TEST_F(RendererTest, APictureChangingSizeEveryFrameIsNotKept) {
    auto renderer = makeRenderer();
    Node* root = Node::create();
    Sprite* sprite = Sprite::create("render/bar_red_blue.png");
    sprite->setAnchorPoint(Vec2(0, 0));
    root->addChild(sprite);
    for (int frame = 0; frame < 5; ++frame) {
        sprite->setScale(1.0f + 0.2f * static_cast<float>(frame + 1));
        render(*renderer, root);
        EXPECT_COLOR(pixelAtDesign(*renderer, 2, 2), kRed);
    }
    EXPECT_EQ(renderer->getScaledCopyCount(), 0u);
}

// See-through fills stacked on the same pixels with one colour (a dialog's dimming under a
// panel's dark background) are one blend of both opacities, and an opaque fill over them
// leaves nothing of them to draw; anything else draws each fill as it comes. The picture
// is the one the fills drawn one by one give; the frame's counts say what reached SDL.
TEST_F(RendererTest, StackedFillsDrawAsOneWhereThePictureIsTheSame) {
    const Color4B dim(0, 0, 0, 50), panel(0, 0, 0, 90), redHalf(255, 0, 0, 128);
    // Over white: black at 50 then at 90 leaves 255 * 205/255 * 165/255.
    const Color4B bothDims(133, 133, 133, 255);
    struct Case {
        const char* what;
        std::vector<std::pair<Color4B, float>> fills;  // colour, width (full height)
        long draws;                                     // the clear and the white included
        Color4B left, right;                            // at x 20 and x 80
    } cases[] = {
        {"two dims of one colour", {{dim, 100}, {panel, 100}}, 3, bothDims, bothDims},
        {"three dims of one colour", {{dim, 100}, {dim, 100}, {dim, 100}}, 3,
         Color4B(132, 132, 132, 255), Color4B(132, 132, 132, 255)},
        {"an opaque fill over a dim", {{dim, 100}, {kRed, 100}}, 3, kRed, kRed},
        {"another colour over a dim", {{dim, 100}, {redHalf, 100}}, 4, Color4B(230, 102, 102, 255),
         Color4B(230, 102, 102, 255)},
        {"a dim over half of another", {{dim, 100}, {panel, 50}}, 4, bothDims, Color4B(205, 205, 205, 255)},
        {"an opaque fill over half of a dim", {{dim, 100}, {kRed, 50}}, 4, kRed, Color4B(205, 205, 205, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto renderer = makeRenderer();
        renderer->setCountingFrames(true);
        Node* root = Node::create();
        root->addChild(LayerColor::create(kWhite, 100, 100));
        for (const auto& [color, width] : c.fills) root->addChild(LayerColor::create(color, width, 100));
        render(*renderer, root);
        EXPECT_EQ(renderer->getLastFrameStats().draws, c.draws);
        EXPECT_COLOR(pixelAtDesign(*renderer, 20, 50), c.left);
        EXPECT_COLOR(pixelAtDesign(*renderer, 80, 50), c.right);
        AutoreleasePool::getInstance()->clear();
    }
}

// A frame's counts: the clear is the whole output, a draw covers what the frame's area
// keeps of it, and a picture drawn after another is a change of texture.
TEST_F(RendererTest, FrameCountsArePixelsTheAreaKeeps) {
    auto renderer = makeRenderer(200, 100);
    renderer->setVisibleSize(Size(100, 100));  // a square area in a wide output: bars beside it
    renderer->setCountingFrames(true);
    Node* root = Node::create();
    root->addChild(bar(kRed, -50, 150, 0, 100));  // wider than the area: half of it is cut
    root->addChild(bar(kBlue, 0, 10, 0, 10));
    render(*renderer, root);
    const SdlRenderer::FrameStats& stats = renderer->getLastFrameStats();
    // The clear, the area's own fill (there are bars), the red and the blue.
    EXPECT_EQ(stats.draws, 4);
    EXPECT_EQ(stats.pixels, 200 * 100 + 100 * 100 + 100 * 100 + 10 * 10);
    EXPECT_EQ(stats.textureChanges, 2);  // to red, to blue: the clear and the area's fill have none
    renderer->setCountingFrames(false);
    render(*renderer, root);
    EXPECT_EQ(renderer->getLastFrameStats().draws, 0);
    AutoreleasePool::getInstance()->clear();
}
