#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/ScreenShape.h"

namespace engine {

class ActionManager;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

// Runs scenes and the frame. mainLoop(dt): calls queued from other threads, the scheduler
// (updates, timers, actions), a pending scene change, drawing, then the autorelease pool.
class Director {
public:
    static constexpr int kMaxStepsPerFrame = 8;
    static Director* getInstance();

    void runWithScene(Scene* scene);
    // Takes effect at the end of the current frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene; }
    // Ends the running scene (on exit, released) and empties the engine's queues.
    void end();

    // One drawn frame: the fixed step of `dt` is run getStepsPerFrame() times (each as a
    // whole frame of the game: queue, scheduler, scene change, pool), then drawn once.
    void mainLoop(float dt);
    // Steps run so far (each counts as a frame of the game).
    unsigned long long getTotalFrames() const { return m_frames; }
    // A game hurries a stretch of play without changing it: the same steps, fewer drawn.
    // Read again after every step, so a change takes effect within the frame. 1 to 8.
    void setStepsPerFrame(int steps);
    int getStepsPerFrame() const { return m_stepsPerFrame; }
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    // Stopped (the program in the background), mainLoop runs no frame at all. Started again,
    // the first frame's step is held to one animation interval: a long stay away must not
    // reach the physics and the timed actions as one giant step, whatever the host measured.
    void stopAnimation() { m_animating = false; }
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    // The step mainLoop(dt) takes: dt, none for a negative or not-a-number dt, at most one
    // animation interval for the first frame after startAnimation. A host that records its
    // steps (the replay recorder) asks this first, so what it keeps is what was stepped.
    float stepFor(float dt) const;
    void setDisplayStats(bool) {}

    // The frame (window or headless surface) size, and the design resolution over it.
    void setFrameSize(const Size& frame);
    // A resized window asks for a new frame: the shape listener decides when to take it (a
    // screen laid out for the old shape keeps it); without a listener the running scene keeps
    // its layout (keepLayoutFor).
    void requestFrameSize(const Size& frame);
    // The running scene keeps the layout of the current shape and is shown, without bars, in
    // the area of the frame's shape around its play column (ScreenShape::areaAround).
    void keepLayoutFor(const Size& frame);
    // A phone's notch and home bar, in window pixels: the frame is the window less these
    // (the host subtracts them, SafeInsets::inside), and every scene is shown over the whole
    // window, its backdrops and screen-wide colour layers reaching under them. None natively.
    void setSafeInsets(const SafeInsets& windowPixels) { m_safeInsets = windowPixels; }
    const SafeInsets& getSafeInsets() const { return m_safeInsets; }
    const Size& getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    Size getVisibleSize() const { return m_visibleSize; }
    // Design size, visible size and play area in one place; every screen asks this.
    const ScreenShape& getScreenShape() const { return m_shape; }
    using ShapeListener = std::function<void(const Size& requestedFrame)>;
    void setShapeListener(ShapeListener listener) { m_shapeListener = std::move(listener); }
    // Hears every frame size asked for that differs from the frame (the replay recorder).
    void setFrameRequestListener(ShapeListener listener) { m_frameRequestListener = std::move(listener); }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
    Size getWinSize() const { return m_visibleSize; }
    // Design points per frame pixel, for mapping a window point to the design space.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // A frame pixel (y down) to design points (y up).
    Vec2 convertFrameToDesign(const Vec2& framePoint) const;

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return m_keypadDispatcher.get(); }
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* getRenderer() const { return m_renderer; }

    // Thread-safe: runs fn on the main thread at the start of the next frame, in order. Past
    // kMainThreadQueueLimit waiting calls fn is dropped (logged once a frame) and false returned.
    static constexpr size_t kMainThreadQueueLimit = 256;
    bool runOnMainThread(std::function<void()> fn);
    // The same, coalesced: while a call queued under `key` waits, another is not queued (and
    // true is returned), so a wake-up that any number of threads ask for takes one place.
    bool runOnMainThreadOnce(const void* key, std::function<void()> fn);

private:
    Director();
    void runMainThreadQueue();
    void runStep(float dt);
    void applyPendingScene();
    void updateVisibleSize();
    // The touch area follows the running scene: the play area, or the whole frame.
    void applyTouchArea();
    // A new scene is shown over the whole window when the frame is inside safe insets.
    void showUnderInsets(Scene* scene) const;

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<TouchDispatcher> m_touchDispatcher;
    std::unique_ptr<KeypadDispatcher> m_keypadDispatcher;
    Renderer* m_renderer = nullptr;

    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    unsigned long long m_frames = 0;
    int m_stepsPerFrame = 1;
    double m_animationInterval = 1.0 / 60.0;
    bool m_animating = true;
    bool m_holdStep = false;

    Size m_frameSize{720, 1280};
    Size m_designSize{720, 1280};
    Size m_visibleSize{720, 1280};
    ResolutionPolicy m_policy = ResolutionPolicy::FixedWidth;
    ScreenShape m_shape;
    SafeInsets m_safeInsets;
    ShapeListener m_shapeListener;
    ShapeListener m_frameRequestListener;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;

    std::mutex m_queueMutex;
    // Each call with its coalescing key (null: none).
    std::vector<std::pair<const void*, std::function<void()>>> m_queue;
    bool m_queueDropLogged = false;
};

}  // namespace engine
