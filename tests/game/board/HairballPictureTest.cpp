/*
 * Renders the board and checks by its pixels that a hairball appears at its place, in its size and
 * in the colour of its level. The scene is drawn twice, with the hairballs hidden and then shown,
 * and the pixels that differ on a horizontal line through each place give the drawn width. The
 * renderer is handed to the Director for one tick at a time in drawFrame(), and pixel() reads what
 * was drawn last, so the background has to be copied before the second frame.
 */
#include <cstdlib>
#include <memory>

#include "engine/render/HeadlessRenderer.h"
#include "game/board/HairballSandbox.h"

namespace {

// Draws the running scene as the program's screenshot does, one design point a pixel.
class HairballPictureTest : public HairballSandbox {
protected:
    void SetUp() override {
        HairballSandbox::SetUp();
        renderer = engine::HeadlessRenderer::create(720, 1280);
        ASSERT_TRUE(renderer);
        renderer->setVisibleSize(engine::Director::getInstance()->getVisibleSize());
    }
    void TearDown() override {
        // The Director is given a raw pointer, so it is cleared before the fixture's unique_ptr
        // frees the renderer.
        engine::Director::getInstance()->setRenderer(nullptr);
        HairballSandbox::TearDown();
    }

    void drawFrame() {
        engine::Director::getInstance()->setRenderer(renderer.get());
        tick();
        engine::Director::getInstance()->setRenderer(nullptr);
    }

    // Design points count up from the bottom and pixel rows down from the top: y = 420 is row 859.
    engine::Color4B pixel(int x, int y) const { return renderer->readPixel(x, 1279 - y); }

    void showHairballs(bool shown) {
        for (Obstacle* hairball : jars->m_MaoQiu)
            if (hairball) hairball->setVisible(shown);
    }

    std::unique_ptr<engine::HeadlessRenderer> renderer;
};

static bool samePixel(const engine::Color4B& a, const engine::Color4B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Set BJ_HAIRBALL_SHOT to a PNG path to keep the frame for a look.
TEST_F(HairballPictureTest, EachLevelDrawsItsColourTwentyFourPointsAcrossAtItsPlace) {
    stand({1, 2, 3, 1, 2, 3});
    tick(40);  // past the Add movements, into the idle pose
    showHairballs(false);
    drawFrame();
    std::vector<engine::Color4B> background;
    for (int place = 0; place < BottomLayer::kMaoQiuCount; ++place) {
        const engine::Vec2 at = Obstacle::placePoint(place);
        // 41 samples a place, place after place. The second pass must walk them in the same order,
        // as it finds its partner by a running index.
        for (int dx = -20; dx <= 20; ++dx) background.push_back(pixel(int(at.x) + dx, int(at.y)));
    }
    showHairballs(true);
    drawFrame();
    if (const char* path = std::getenv("BJ_HAIRBALL_SHOT")) {
        EXPECT_TRUE(renderer->saveLastFrame(path));
    }

    size_t next = 0;
    for (int place = 0; place < BottomLayer::kMaoQiuCount; ++place) {
        SCOPED_TRACE(place);
        const engine::Vec2 at = Obstacle::placePoint(place);
        // Start values outside the scanned range. If no pixel differs they stay, both edge checks
        // pass, and the width of -199 is what fails the test.
        int left = 100, right = -100;
        for (int dx = -20; dx <= 20; ++dx) {
            // The index advances inside the condition, so it also moves on for pixels that are
            // skipped.
            if (samePixel(pixel(int(at.x) + dx, int(at.y)), background[next++])) continue;
            left = std::min(left, dx);
            right = std::max(right, dx);
        }
        // The picture is 48 pixels drawn at half scale.
        EXPECT_GE(left, -12);
        EXPECT_LE(right, 12);
        EXPECT_GE(right - left + 1, 16);

        const engine::Color4B c = pixel(int(at.x), int(at.y));
        switch (jars->m_MaoQiu[place]->getlevel()) {
            case Obstacle::kBlue:
                EXPECT_GT(c.b, c.r);
                break;
            case Obstacle::kYellow:
                // Yellow is red and green together, so the weaker of the two still has to beat
                // blue.
                EXPECT_GT(std::min(c.r, c.g), c.b);
                break;
            default:
                EXPECT_GT(c.r, std::max(c.g, c.b));
                break;
        }
    }
    // Clear of the jars' rims (their tops reach 71 points above the jar row).
    for (const BottomLayer::Jar& jar : jars->getJars()) {
        // The lower edge lies 12 points below the place: 420 - 12 = 408 at place 3, against 235 +
        // 71 = 306 for the gold jar.
        for (int place = 0; place < BottomLayer::kMaoQiuCount; ++place)
            EXPECT_GT(Obstacle::placePoint(place).y - 12.0f, jar.rimCentre.y + 71.0f);
    }
}

}  // namespace
