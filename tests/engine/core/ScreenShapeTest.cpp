#include "engine/base/ScreenShape.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// One row of the frame table: the frame in pixels, then the policy, visible size and left margin
// expected for a 720 × 1280 design. For 768 × 1024 the ratio is 1.33, so the height stays 1280,
// the width becomes 768 × 1280 / 1024 = 960 and the margin is (960 − 720) / 2 = 120. For 1080 ×
// 2400 the width stays 720 and the height becomes 1600.
struct ShapeCase {
    Size frame;
    ResolutionPolicy policy;
    Size visible;
    float offsetX;
};

class ScreenShapeFrames : public ::testing::TestWithParam<ShapeCase> {};

}  // namespace

TEST_P(ScreenShapeFrames, PolicyVisibleSizeAndPlayAreaFollowTheFrame) {
    const ShapeCase& c = GetParam();
    const ScreenShape shape = ScreenShape::forFrame(c.frame, Size(720, 1280));
    EXPECT_EQ(shape.policy(), c.policy);
    EXPECT_NEAR(shape.visible().width, c.visible.width, 0.01f);
    EXPECT_NEAR(shape.visible().height, c.visible.height, 0.01f);
    EXPECT_NEAR(shape.offsetX(), c.offsetX, 0.01f);
    EXPECT_NEAR(shape.playArea().size.width, 720.0f, 0.01f);
    EXPECT_NEAR(shape.playArea().size.height, c.visible.height, 0.01f);
    // The column is centred: as much frame on its right as on its left.
    EXPECT_NEAR(shape.visible().width - shape.playArea().getMaxX(), shape.offsetX(), 0.01f);
    EXPECT_EQ(shape.isWide(), c.offsetX > 0.0f);
}

// 1.6 is the last ratio that keeps the design height (height / width at most 1.6 is wide).
INSTANTIATE_TEST_SUITE_P(
    Frames, ScreenShapeFrames,
    ::testing::Values(ShapeCase{Size(720, 1280), ResolutionPolicy::FixedWidth, Size(720, 1280), 0},
                      ShapeCase{Size(480, 800), ResolutionPolicy::FixedWidth, Size(720, 1200), 0},
                      ShapeCase{Size(1080, 2400), ResolutionPolicy::FixedWidth, Size(720, 1600), 0},
                      ShapeCase{Size(1440, 3200), ResolutionPolicy::FixedWidth, Size(720, 1600), 0},
                      ShapeCase{Size(800, 1280), ResolutionPolicy::FixedHeight, Size(800, 1280), 40},
                      ShapeCase{Size(768, 1024), ResolutionPolicy::FixedHeight, Size(960, 1280), 120},
                      ShapeCase{Size(800, 800), ResolutionPolicy::FixedHeight, Size(1280, 1280), 280},
                      ShapeCase{Size(1920, 1080), ResolutionPolicy::FixedHeight, Size(2275.5556f, 1280), 777.7778f},
                      ShapeCase{Size(1024, 768), ResolutionPolicy::FixedHeight, Size(1706.6667f, 1280), 493.3333f}));

// Where a screen laid out for one shape is shown in a window of another: the window's
// aspect, around the play column, never smaller than it.
TEST(ScreenShapeTest, TheAreaAroundTheColumnTakesTheWindowsShape) {
    struct Case {
        Size builtFor, window;
        Rect area;
    };
    const Case cases[] = {
        // A phone turned to landscape: the tall column, widened.
        {Size(390, 844), Size(844, 390), Rect(-1326.0f, 0, 3372.0f, 1558.2f)},
        // A landscape window turned to portrait: the column, taller, the sides left out.
        {Size(1280, 720), Size(390, 844), Rect(777.8f, -139.1f, 720, 1558.2f)},
        // The frame it was built for: its own visible frame.
        {Size(1280, 720), Size(1280, 720), Rect(0, 0, 2275.6f, 1280)},
        {Size(390, 844), Size(390, 844), Rect(0, 0, 720, 1558.2f)},
    };
    for (const Case& c : cases) {
        const Rect area = ScreenShape::forFrame(c.builtFor, Size(720, 1280)).areaAround(c.window);
        EXPECT_NEAR(area.origin.x, c.area.origin.x, 0.5f) << c.builtFor.width << " in " << c.window.width;
        EXPECT_NEAR(area.origin.y, c.area.origin.y, 0.5f) << c.builtFor.width << " in " << c.window.width;
        EXPECT_NEAR(area.size.width, c.area.size.width, 0.5f);
        EXPECT_NEAR(area.size.height, c.area.size.height, 0.5f);
        EXPECT_NEAR(area.size.width / area.size.height, c.window.width / c.window.height, 1e-3f);
    }
}

TEST(ScreenShapeTest, EdgePanelsKeepTheirEdgeAndCardsCentre) {
    const ScreenShape tall = ScreenShape::forFrame(Size(1080, 2400), Size(720, 1280));
    Node* layout = Node::create();
    Node* topBar = Node::create();
    topBar->setContentSize(Size(720, 95));
    topBar->setPosition(0, 1185);
    Node* boosters = Node::create();
    boosters->setContentSize(Size(100, 80));
    boosters->setPosition(85, 395);
    layout->addChild(topBar);
    layout->addChild(boosters);
    tall.pinChildrenToEdges(layout);
    // The bar ends at 1185 + 95 = 1280, the design's top edge, so it rises by the extra 1600 −
    // 1280 = 320. The boosters touch neither top nor bottom and stay put.
    EXPECT_EQ(topBar->getPosition(), Vec2(0, 1505));
    EXPECT_EQ(boosters->getPosition(), Vec2(85, 395));

    const ScreenShape landscape = ScreenShape::forFrame(Size(1920, 1080), Size(720, 1280));
    Node* dialog = Node::create();
    Node* cover = Node::create();
    cover->setContentSize(Size(720, 2080));
    cover->setPosition(0, -400);
    Node* panel = Node::create();
    panel->setPosition(360, 1040);
    cover->addChild(panel);
    dialog->addChild(cover);
    landscape.centreLayout(dialog);
    EXPECT_NEAR(dialog->getPositionX(), landscape.offsetX(), 0.01f);
    // The cover now spans the whole frame, and what it holds has not moved on screen.
    EXPECT_NEAR(cover->convertToWorldSpace(Vec2(0, 0)).x, 0.0f, 0.01f);
    EXPECT_NEAR(cover->getContentSize().width, landscape.visible().width, 0.01f);
    // The cover's left edge went out to world 0, so the panel's own x must grow by the margin to
    // keep it at 777.78 + 360 = 1137.78.
    EXPECT_NEAR(panel->convertToWorldSpace(Vec2(0, 0)).x, landscape.offsetX() + 360.0f, 0.01f);
    // Half of the 320 extra is added to y, 640 + 160 = 800; a tall shape has no side margin, so x
    // stays.
    EXPECT_EQ(tall.centred(Vec2(360, 640)), Vec2(360, 800));
}

TEST(ScreenShapeTest, TheDirectorKeepsTouchesToThePlayArea) {
    Director* director = Director::getInstance();
    // The Director is shared by the whole process, so the frame and policy changed below must be
    // put back.
    const Size savedFrame = director->getFrameSize();
    const ResolutionPolicy savedPolicy = director->getResolutionPolicy();
    director->setFrameSize(Size(1920, 1080));
    director->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedHeight);
    const Rect area = director->getTouchDispatcher()->getTouchArea();
    // The visible width is 1920 × 1280 / 1080 = 2275.56, leaving (2275.56 − 720) / 2 = 777.78 on
    // each side of the column.
    EXPECT_NEAR(area.getMinX(), 777.78f, 0.01f);
    EXPECT_NEAR(area.getMaxX(), 1497.78f, 0.01f);
    EXPECT_EQ(director->getScreenShape().visible(), director->getVisibleSize());
    director->setFrameSize(savedFrame);
    director->setDesignResolutionSize(720, 1280, savedPolicy);
    // A right edge of 720 means the restored frame has no side margin.
    EXPECT_NEAR(director->getTouchDispatcher()->getTouchArea().getMaxX(), 720.0f, 0.01f);
}

// A notched phone at density 3 (390x844 CSS, 47 px of notch and 34 of home bar: 141 and 102
// device pixels), turned both ways, and the insets a window may not give.
TEST(ScreenShapeTest, SafeInsetsWidenTheSafeFramesAreaToTheWholeWindow) {
    struct Case {
        SafeInsets insets;
        Size window, safe;
    };
    const Case cases[] = {
        {{0, 141, 0, 102}, Size(1170, 2532), Size(1170, 2289)},
        {{141, 0, 141, 63}, Size(2532, 1170), Size(2250, 1107)},
        {{}, Size(1170, 2532), Size(1170, 2532)},
        // Negative insets count as none; insets larger than the window leave a pixel.
        {{-5, -5, 0, 0}, Size(800, 600), Size(800, 600)},
        {{0, 400, 0, 400}, Size(800, 600), Size(800, 1)},
    };
    for (const Case& c : cases) {
        const Size safe = c.insets.inside(c.window);
        EXPECT_EQ(safe, c.safe) << c.window.width << "x" << c.window.height;
        if (safe.height <= 1) continue;
        // The safe frame's visible area, widened, is the window's shape at the same scale, its
        // origin below and left of the safe area by the bottom and left insets.
        const Rect visible(0, 0, ScreenShape::forFrame(safe, Size(720, 1280)).visible().width,
                           ScreenShape::forFrame(safe, Size(720, 1280)).visible().height);
        const Rect whole = c.insets.around(visible, safe);
        const float perPixel = visible.size.width / safe.width;
        EXPECT_NEAR(whole.size.width / perPixel, c.window.width, 0.05f);
        EXPECT_NEAR(whole.size.height / perPixel, c.window.height, 0.05f);
        EXPECT_NEAR(whole.origin.x, -std::max(0.0f, c.insets.left) * perPixel, 0.01f);
        EXPECT_NEAR(whole.origin.y, -std::max(0.0f, c.insets.bottom) * perPixel, 0.01f);
    }
}

// Under insets every scene is shown over the whole window: the viewport puts the safe area's
// top edge at the notch's lower edge, and a screen-wide colour layer added after the scene
// began reaches under the notch too. Without insets the scene shows its own area.
TEST(ScreenShapeTest, ScenesUnderSafeInsetsAreShownOverTheWholeWindow) {
    Director* director = Director::getInstance();
    const Size savedFrame = director->getFrameSize();
    const SafeInsets notch{0, 141, 0, 102};
    director->setSafeInsets(notch);
    director->setFrameSize(notch.inside(Size(1170, 2532)));
    director->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    director->runWithScene(Scene::create());
    Scene* scene = director->getRunningScene();
    const Size visible = director->getVisibleSize();
    const Rect shown = scene->getShownArea();
    const Viewport viewport = Viewport::fit(shown, 1170, 2532);
    EXPECT_NEAR(viewport.toDesign(Vec2(0, 141)).y, visible.height, 0.05f);
    EXPECT_NEAR(viewport.toDesign(Vec2(0, 2532 - 102)).y, 0.0f, 0.05f);
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 128), visible.width, visible.height);
    scene->addChild(dim);
    EXPECT_NEAR(dim->getPositionY(), shown.origin.y, 0.05f);
    EXPECT_NEAR(dim->getContentSize().height, shown.size.height, 0.05f);
    director->end();

    director->setSafeInsets(SafeInsets{});
    director->setFrameSize(savedFrame);
    director->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    director->runWithScene(Scene::create());
    const Rect own = director->getRunningScene()->getShownArea();
    EXPECT_EQ(own.origin, Vec2(0, 0));
    EXPECT_EQ(own.size, director->getVisibleSize());
    director->end();
    AutoreleasePool::getInstance()->clear();
}
