#include "engine/platform/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"

using namespace engine;

// With the dummy video driver a window opens on no display; the mouse mapping goes through
// the bars and the Director's frame-to-design conversion.
TEST(SdlWindowTest, WindowPointsMapToDesignPointsThroughTheBars) {
    Director* director = Director::getInstance();
    const Size savedFrame = director->getFrameSize();
    director->setFrameSize(Size(720, 1280));
    auto window = SdlWindow::open("Bubble Jars", 720, 1280);
    if (!window) GTEST_SKIP() << "no video driver";
    SdlRenderer* renderer = window->getRenderer();
    const float w = static_cast<float>(renderer->getOutputWidth());
    const float h = static_cast<float>(renderer->getOutputHeight());
    EXPECT_NEAR(w / h, 720.0f / 1280.0f, 0.01f);
    EXPECT_LE(h, 1280.0f);

    const Vec2 centre = window->windowToDesign(Vec2(w / 2, h / 2));
    EXPECT_NEAR(centre.x, 360, 2);
    EXPECT_NEAR(centre.y, 640, 2);
    const Vec2 topLeft = window->windowToDesign(Vec2(0, 0));
    EXPECT_NEAR(topLeft.x, 0, 0.01);
    EXPECT_NEAR(topLeft.y, 1280, 0.01);
    EXPECT_TRUE(window->pollEvents());
    window.reset();
    director->setFrameSize(savedFrame);
}

// Dragging the window to landscape asks the Director for the new frame; the shape listener
// gets the window's new output size, and clicks keep mapping through the scene shown.
TEST(SdlWindowTest, AResizedWindowRequestsItsNewFrame) {
    Director* director = Director::getInstance();
    const Size savedFrame = director->getFrameSize();
    director->setFrameSize(Size(720, 1280));
    auto window = SdlWindow::open("Bubble Jars", 720, 1280);
    if (!window) GTEST_SKIP() << "no video driver";
    Size requested;
    director->setShapeListener([&](const Size& frame) { requested = frame; });
    window->resize(1280, 720);
    EXPECT_TRUE(window->pollEvents());
    SdlRenderer* renderer = window->getRenderer();
    EXPECT_EQ(requested, Size(static_cast<float>(renderer->getOutputWidth()), static_cast<float>(renderer->getOutputHeight())));
    EXPECT_GT(requested.width, requested.height);
    // Nobody took the frame, so the portrait design still shows, centred with bars.
    const Vec2 centre = window->windowToDesign(Vec2(requested.width / 2, requested.height / 2));
    EXPECT_NEAR(centre.x, 360, 2);
    EXPECT_NEAR(centre.y, 640, 2);
    director->setShapeListener(nullptr);
    window.reset();
    director->setFrameSize(savedFrame);
}

// A window scaled down to the desktop keeps the asked shape exactly where a whole multiple
// of it is near (a shape a hair off left a black pixel column at the picture's edge).
TEST(SdlWindowTest, AWindowFitsTheDesktopInTheAskedShape) {
    struct Case {
        int width, height, usableWidth, usableHeight;
        Size expected;
    };
    const Case cases[] = {
        {720, 1280, 1000, 1800, Size(720, 1280)},  // fits in three quarters: as asked
        {900, 900, 1200, 1200, Size(900, 900)},
        {1280, 720, 1400, 1000, Size(1040, 585)},  // 1050 x 590 rounded: 16:9 needs 1040 x 585
        {720, 1280, 1024, 768, Size(324, 576)},    // already exact
        {1366, 768, 800, 600, Size(600, 337)},     // 683:384 has no multiple that small: rounded
        {1001, 1000, 700, 700, Size(525, 524)},    // nor has 1001:1000
        {0, 720, 1400, 1000, Size(1, 720)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(SdlWindow::fitInto(c.width, c.height, c.usableWidth, c.usableHeight), c.expected);
    }
}

// A remembered place off every display is not taken (the window stays where it opened);
// one on a display is, and fullscreen keeps the windowed rectangle to come back to.
TEST(SdlWindowTest, ARememberedPlaceIsTakenOnlyOnADisplay) {
    Director* director = Director::getInstance();
    const Size savedFrame = director->getFrameSize();
    auto window = SdlWindow::open("Bubble Jars", 720, 1280);
    if (!window) GTEST_SKIP() << "no video driver";
    const SdlWindow::Placement opened = window->placement();
    window->place(SdlWindow::Placement{50000, 50000, 400, 300, false});
    EXPECT_EQ(window->placement().width, opened.width);
    window->place(SdlWindow::Placement{10, 20, 400, 300, false});
    EXPECT_EQ(window->placement().width, 400);
    EXPECT_EQ(window->placement().height, 300);
    window->setFullscreen(true);
    EXPECT_TRUE(window->isFullscreen());
    EXPECT_TRUE(window->placement().fullscreen);
    EXPECT_EQ(window->placement().width, 400);
    window->setFullscreen(false);
    EXPECT_FALSE(window->placement().fullscreen);
    window.reset();
    director->setFrameSize(savedFrame);
}

namespace {

struct PlayKeys : KeypadDelegate {
    std::vector<std::string> keys;
    bool keyPressed(KeypadKey key) override {
        keys.push_back(KeypadDispatcher::keyName(key));
        return true;
    }
};

struct Wheel : TouchDelegate {
    std::vector<float> points;
    bool ccTouchBegan(Touch*, Event*) override { return false; }
    bool ccScrollWheel(const Vec2&, float p) override {
        points.push_back(p);
        return true;
    }
};

void pushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
}

}  // namespace

// The keyboard's play keys (aim keys repeating while held, the others once a press), the
// wheel (away from the player: a negative drag), and fullscreen on F11 and Alt+Enter.
TEST(SdlWindowTest, KeysPlayTheWheelScrollsAndF11GoesFullscreen) {
    auto window = SdlWindow::open("Bubble Jars", 720, 1280);
    if (!window) GTEST_SKIP() << "no video driver";
    Director* director = Director::getInstance();
    PlayKeys play;
    Wheel wheel;
    director->getKeypadDispatcher()->addDelegate(&play);
    director->getTouchDispatcher()->addTargetedDelegate(&wheel, 0, false);
    window->pollEvents();
    pushKey(SDLK_LEFT);
    pushKey(SDLK_LEFT, KMOD_NONE, true);
    pushKey(SDLK_RIGHT);
    pushKey(SDLK_UP);
    pushKey(SDLK_SPACE, KMOD_NONE, true);
    pushKey(SDLK_SPACE);
    pushKey(SDLK_DOWN);
    pushKey(SDLK_TAB);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    e.wheel.preciseY = 1.0f;
    SDL_PushEvent(&e);
    EXPECT_TRUE(window->pollEvents());
    EXPECT_EQ(play.keys, (std::vector<std::string>{"left", "left", "right", "shoot", "shoot", "swap", "swap"}));
    ASSERT_EQ(wheel.points.size(), 1u);
    EXPECT_LT(wheel.points[0], 0.0f);

    pushKey(SDLK_F11);
    EXPECT_TRUE(window->pollEvents());
    EXPECT_TRUE(window->isFullscreen());
    pushKey(SDLK_RETURN, KMOD_LALT);
    EXPECT_TRUE(window->pollEvents());
    EXPECT_FALSE(window->isFullscreen());
    director->getKeypadDispatcher()->removeDelegate(&play);
    director->getTouchDispatcher()->removeDelegate(&wheel);
}
