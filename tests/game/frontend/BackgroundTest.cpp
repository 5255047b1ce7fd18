/*
 * Checks that leaving the window silences the music and stops the frames, and that coming back
 * undoes both once. The fixture listens on two sides: a notification observer counts the returns
 * to the foreground, and a scheduled update records each step the director hands out. In the first
 * test, events go into SDL's queue, pollEvents() turns them into visibility calls and the listener
 * passes these on to GameApplication. The second test calls GameApplication itself.
 */
#include <SDL.h>

#include "engine/base/FrameClock.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/SdlWindow.h"
#include "frontend/GameApplication.h"
#include "game/frontend/FrontendSandbox.h"

using namespace std::chrono_literals;
using Music = engine::AudioBackend::MusicState;

namespace {

class BackgroundTest : public FrontendSandbox {
protected:
    void SetUp() override {
        FrontendSandbox::SetUp();
        engine::NotificationCenter::getInstance()->addObserver(this, GameApplication::kForegroundEvent,
                                                               [this](engine::Ref*) { ++foregroundPosts; });
        director()->getScheduler()->scheduleUpdate(this, 0, [this](float dt) { steps.push_back(dt); }, false);
    }
    // The scheduler and the notification centre outlive the fixture and hold lambdas that capture
    // it, so both are told to forget it before it is destroyed. finish() also runs after a test
    // that never called launch(), so it has to accept that.
    void TearDown() override {
        director()->getScheduler()->unscheduleUpdate(this);
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        GameApplication::finish();
        FrontendSandbox::TearDown();
    }
    // Only queues the event; the window learns of it at the next pollEvents().
    static void windowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    int foregroundPosts = 0;
    std::vector<float> steps;
};

// The desktop window as the program wires it: minimised (or hidden) the game goes to the
// background, restored it comes back; ten seconds away reach the game as one usual step.
TEST_F(BackgroundTest, AMinimisedWindowPausesTheGameAndARestoredOneResumesItWithoutAGiantStep) {
    auto window = engine::SdlWindow::open("Bubble Jars", 720, 1280);
    if (!window) GTEST_SKIP() << "no video driver";
    window->setVisibilityListener(
        [](bool visible) { visible ? GameApplication::enterForeground() : GameApplication::enterBackground(); });
    GameApplication::launch();
    frames(30);
    ASSERT_EQ(audio->musicState(), Music::Playing) << "the loading screen starts the music";

    // The clock reads this variable, so ten seconds pass without waiting. It is built before the
    // window goes away, which puts the whole absence between its creation and its first step().
    engine::FrameClock::TimePoint now{};
    engine::FrameClock clock([&] { return now; });
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_HIDDEN);
    EXPECT_TRUE(window->pollEvents());
    EXPECT_EQ(audio->musicState(), Music::Paused);
    EXPECT_TRUE(GameApplication::inBackground());
    EXPECT_FALSE(director()->isAnimating());
    const unsigned long long framesBefore = director()->getTotalFrames();
    // Drops the steps of the launch frames, so the two counted below are the two frames after the
    // return; a background frame would make three.
    steps.clear();
    director()->mainLoop(kDt);
    EXPECT_EQ(director()->getTotalFrames(), framesBefore) << "no frame runs in the background";

    now += 10s;
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_SHOWN);
    EXPECT_TRUE(window->pollEvents());
    EXPECT_EQ(audio->musicState(), Music::Playing);
    EXPECT_EQ(foregroundPosts, 1);
    director()->mainLoop(director()->stepFor(static_cast<float>(clock.step())));
    now += 20ms;
    director()->mainLoop(director()->stepFor(static_cast<float>(clock.step())));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_LE(steps[0], static_cast<float>(director()->getAnimationInterval())) << "the first frame back";
    EXPECT_NEAR(steps[1], 0.02f, 1e-6f) << "then the clock's own steps";

    // One line each way for the analytics, however many events said it.
    int away = 0, back = 0;
    for (const std::string& line : analyticsLines()) {
        away += line == "background";
        back += line == "foreground";
    }
    EXPECT_EQ(away, 1);
    EXPECT_EQ(back, 1);
}

// A level opened directly (no application) goes to the background the same way.
TEST_F(BackgroundTest, ALevelOpenedDirectlyPausesAndResumesToo) {
    // Nothing was launched here to start the music, so the test starts it; otherwise there would
    // be nothing to pause.
    SoundControl::sharedSoundControl()->playBackgroundMusic("bgm", true);
    GameApplication::enterBackground();
    EXPECT_EQ(audio->musicState(), Music::Paused);
    EXPECT_FALSE(director()->isAnimating());
    GameApplication::enterForeground();
    EXPECT_EQ(audio->musicState(), Music::Playing);
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_EQ(foregroundPosts, 1);
}

}  // namespace
