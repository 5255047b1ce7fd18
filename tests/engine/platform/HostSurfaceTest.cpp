/*
 * Exercises HostSurface as a host program would: create it, run frames, send touches and keys,
 * read the pixels back. The fixture sets a 720 by 1280 design and registers a touch and a key
 * delegate with the director, so input given to a surface can be checked where the game would
 * receive it. Bad sizes, ids, coordinates and key codes must be refused by the return value and
 * leave the state as it was.
 */
#include "engine/platform/HostSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/Scheduler.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/core/EngineFixture.h"

using namespace engine;

namespace {

// Claims every touch and records its location as the game sees it, in design points.
struct Finger : TouchDelegate {
    std::vector<Vec2> points;
    bool ccTouchBegan(Touch* touch, Event*) override {
        points.push_back(touch->getLocation());
        return true;
    }
    void ccTouchMoved(Touch* touch, Event*) override { points.push_back(touch->getLocation()); }
    void ccTouchEnded(Touch* touch, Event*) override { points.push_back(touch->getLocation()); }
};

struct Keys : KeypadDelegate {
    int back = 0, menu = 0;
    bool handlesKeyBack() const override { return true; }
    bool handlesKeyMenu() const override { return true; }
    void keyBackClicked() override { ++back; }
    void keyMenuClicked() override { ++menu; }
};

class HostSurfaceTest : public EngineFixture {
protected:
    // The base runs first because the director is used straight after it. In TearDown the order is
    // reversed: the delegates are members registered by address, so they leave the dispatchers
    // before the fixture goes away.
    void SetUp() override {
        EngineFixture::SetUp();
        director()->setFrameSize(Size(720, 1280));
        director()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
        director()->getTouchDispatcher()->addTargetedDelegate(&finger, 0, true);
        director()->getKeypadDispatcher()->addDelegate(&keys);
    }
    void TearDown() override {
        director()->getTouchDispatcher()->removeDelegate(&finger);
        director()->getKeypadDispatcher()->removeDelegate(&keys);
        EngineFixture::TearDown();
    }
    Finger finger;
    Keys keys;
};

TEST_F(HostSurfaceTest, SizesOutsideTheBoundsAreRefused) {
    // Covers zero, negative, one past the longest side, and a height whose product with 100 no
    // longer fits an int.
    for (auto [w, h] : {std::pair{0, 1280}, {720, -1}, {HostSurface::kMostSide + 1, 100}, {100, 1 << 30}})
        EXPECT_EQ(HostSurface::create(w, h), nullptr) << w << " x " << h;
    auto surface = HostSurface::create(720, 1280);
    ASSERT_NE(surface, nullptr);
    // A refused resize changes nothing, so the width is still 720.
    EXPECT_FALSE(surface->resize(0, 0));
    EXPECT_EQ(surface->width(), 720);
    EXPECT_TRUE(surface->resize(360, 640));
    EXPECT_EQ(surface->width(), 360);
}

// Surface pixels (y down) reach the game as design points (y up), through the bars of a
// surface of another shape; ids and points that are no finger are refused.
TEST_F(HostSurfaceTest, TouchesAreMappedAndCheckedAndKeysAreTheHostsCodes) {
    // The 1280 design points of height fill 720 pixels, a scale of 0.5625, which leaves the
    // picture 405 pixels wide between two bars. Pixel (640, 360) is the centre and maps to (360,
    // 640); pixel row 0 is the top and maps to y 1280.
    auto surface = HostSurface::create(1280, 720);
    ASSERT_NE(surface, nullptr);
    surface->frame(0.0f);
    EXPECT_TRUE(surface->touch(HostSurface::Phase::Began, 0, 640, 360));
    EXPECT_TRUE(surface->touch(HostSurface::Phase::Ended, 0, 640, 0));
    ASSERT_EQ(finger.points.size(), 2u);
    EXPECT_NEAR(finger.points[0].x, 360, 1);
    EXPECT_NEAR(finger.points[0].y, 640, 1);
    EXPECT_NEAR(finger.points[1].y, 1280, 1);
    // The ids -1 and kMostTouches lie just outside the valid range on either side. None of these
    // calls may reach the delegate, so the count of points stays at 2.
    for (auto [id, x, y] : {std::tuple{-1, 1.0f, 1.0f}, {HostSurface::kMostTouches, 1.0f, 1.0f},
                            {1, std::nanf(""), 1.0f}, {1, 1.0f, INFINITY}})
        EXPECT_FALSE(surface->touch(HostSurface::Phase::Began, id, x, y)) << id << " " << x << " " << y;
    EXPECT_EQ(finger.points.size(), 2u);

    EXPECT_TRUE(surface->key(HostSurface::kKeyBack));
    EXPECT_TRUE(surface->key(HostSurface::kKeyMenu));
    EXPECT_FALSE(surface->key(66));
    EXPECT_EQ(keys.back, 1);
    EXPECT_EQ(keys.menu, 1);
}

// The picture reads back as 0xAARRGGBB; a lost context leaves no texture behind and makes
// them again at the next frame, drawing the same picture.
TEST_F(HostSurfaceTest, ThePictureReadsBackAndSurvivesALostContext) {
    auto surface = HostSurface::create(720, 1280);
    ASSERT_NE(surface, nullptr);
    // Eight pixels scaled by 10 make an 80 point red square, enough to cover the pixel tested
    // below and leave the corner black.
    Texture2D* red = Texture2D::createWithImage(Image(8, 8, Color4B(255, 0, 0, 255)));
    Sprite* sprite = Sprite::createWithTexture(red);
    sprite->setPosition(Vec2(360, 640));
    sprite->setScale(10);
    scene()->addChild(sprite);
    surface->frame(1.0f / 60);
    std::vector<std::uint32_t> first(720 * 1280);
    // A buffer one element short is refused rather than partly filled.
    EXPECT_FALSE(surface->readPixels(first.data(), first.size() - 1));
    ASSERT_TRUE(surface->readPixels(first.data(), first.size()));
    // Pixels are stored row by row: row 640 of width 720, column 360.
    EXPECT_EQ(first[640 * 720 + 360], 0xFFFF0000u);
    EXPECT_EQ(first[0], 0xFF000000u);
    EXPECT_EQ(surface->uploadedTextureCount(), 1u);

    ASSERT_TRUE(surface->remake());
    EXPECT_EQ(surface->uploadedTextureCount(), 0u);
    // A step of zero moves no time forward, so the two pictures can be compared pixel for pixel.
    surface->frame(0.0f);
    EXPECT_EQ(surface->uploadedTextureCount(), 1u);
    std::vector<std::uint32_t> again(first.size());
    ASSERT_TRUE(surface->readPixels(again.data(), again.size()));
    EXPECT_EQ(again, first);
}

// A frame's step is bounded whatever the host sends.
TEST_F(HostSurfaceTest, AHostsStepIsBounded) {
    auto surface = HostSurface::create(72, 128);
    ASSERT_NE(surface, nullptr);
    std::vector<float> steps;
    // The fixture's address is the key for scheduling and unscheduling. The callback holds a
    // reference to the local steps, so it has to be removed before the test returns.
    director()->getScheduler()->scheduleUpdate(this, 0, [&](float dt) { steps.push_back(dt); }, false);
    // The negative step and the NaN both arrive as 0, 99 is cut to kMostStep, and 0.02 passes
    // unchanged. A NaN let through would fail the comparison, as it equals nothing.
    for (float dt : {-3.0f, std::nanf(""), 99.0f, 0.02f}) surface->frame(dt);
    director()->getScheduler()->unscheduleUpdate(this);
    EXPECT_EQ(steps, (std::vector<float>{0.0f, 0.0f, HostSurface::kMostStep, 0.02f}));
}

}  // namespace
