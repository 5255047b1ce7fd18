/*
 * Draws the shared test scene without a window and compares the frame pixel by pixel with a stored
 * PNG, so an unintended change in how something is drawn shows up. The environment variable is
 * looked at only after the frame has been read and found not empty.
 */
#include <cstdlib>
#include <string>

#include "RenderFixture.h"
#include "RenderTestScene.h"
#include "engine/scene/Scene.h"

using namespace engine;

// The test scene at a quarter of the 720 × 1280 design size, against a committed picture.
// BJ_UPDATE_REFERENCES=1 writes the picture instead.
TEST_F(RenderFixture, TestSceneMatchesTheReferencePicture) {
    const Size visible(720, 1280);
    auto renderer = makeRenderer(180, 320);
    renderer->setVisibleSize(visible);
    Scene* scene = buildRenderTestScene(visible);
    render(*renderer, scene);
    const Image frame = renderer->readPixels();
    ASSERT_FALSE(frame.isEmpty());

    const std::string referencePath = std::string(BJ_TEST_FIXTURES) + "/render/reference_scene.png";
    const char* update = std::getenv("BJ_UPDATE_REFERENCES");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(frame.saveToPNG(referencePath));
        // GTEST_SKIP returns here, so a freshly written reference is not compared with itself and
        // the run does not count as a pass.
        GTEST_SKIP() << "reference written to " << referencePath;
    }
    Image reference;
    ASSERT_TRUE(reference.initWithFile(referencePath)) << "no reference; run with BJ_UPDATE_REFERENCES=1";
    // The sizes must agree before the loop, which reads both pictures at the same coordinates.
    ASSERT_EQ(reference.getWidth(), frame.getWidth());
    ASSERT_EQ(reference.getHeight(), frame.getHeight());
    int different = 0;
    for (int y = 0; y < frame.getHeight(); ++y) {
        for (int x = 0; x < frame.getWidth(); ++x) {
            // Each of red, green and blue may differ by up to 8, which allows for small rounding
            // differences; a difference of 9 counts. Alpha is ignored.
            if (!colorNear(frame.getPixel(x, y), reference.getPixel(x, y), 8)) ++different;
        }
    }
    if (different) frame.saveToPNG(::testing::TempDir() + "reference_scene_actual.png");
    EXPECT_EQ(different, 0) << "differing pixels; the frame was saved as "
                            << ::testing::TempDir() + "reference_scene_actual.png";
}
