/*
 * Runs the game frame by frame and carries one scene over to the next. mainLoop() takes one or
 * more steps, each draining queued calls, updating the scheduler and then swapping in a waiting
 * scene, and draws once after the last. The director holds a reference to the running scene and
 * one to the waiting scene, given up on exit or replacement. Frame and design sizes feed one
 * screen shape, from which the scales and the touch area follow.
 */
#include "engine/base/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/FrameProbe.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes freed at exit still reach the scheduler through it.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : m_actionManager(std::make_unique<ActionManager>()),
      m_touchDispatcher(std::make_unique<TouchDispatcher>()),
      m_keypadDispatcher(std::make_unique<KeypadDispatcher>()) {
    // Made in the body because m_scheduler is declared before m_actionManager: in the initialiser
    // list it would be built before the action manager exists.
    m_scheduler = std::make_unique<Scheduler>(m_actionManager.get());
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (m_runningScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    m_runningScene = scene;
    applyTouchArea();
    showUnderInsets(scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!m_runningScene) {
        runWithScene(scene);
        return;
    }
    // Retain before releasing the waiting scene: when the same scene is asked for twice, the
    // release could otherwise free it.
    scene->retain();
    if (m_nextScene) m_nextScene->release();
    m_nextScene = scene;
}

void Director::applyPendingScene() {
    if (!m_nextScene) return;
    Scene* next = m_nextScene;
    // Emptied before any scene callback, so a replaceScene() made from onExit() or onEnter() is
    // kept for the next step. The reference taken there passes to m_runningScene without another
    // retain.
    m_nextScene = nullptr;
    Scene* old = m_runningScene;
    m_runningScene = next;
    applyTouchArea();
    showUnderInsets(next);
    if (old) {
        old->onExit();
        old->cleanup();
        old->release();
    }
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::end() {
    m_stepsPerFrame = 1;
    if (m_nextScene) {
        m_nextScene->release();
        m_nextScene = nullptr;
    }
    if (m_runningScene) {
        Scene* old = m_runningScene;
        m_runningScene = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.clear();
    }
    // Last, because the scene's exit and destructors may have autoreleased objects.
    AutoreleasePool::getInstance()->clear();
}

void Director::startAnimation() {
    // A repeated call while running must not set the hold, or an ordinary long frame would be cut
    // short.
    if (m_animating) return;
    m_animating = true;
    m_holdStep = true;
}

float Director::stepFor(float dt) const {
    // The negated test also catches NaN, which fails every comparison.
    if (!(dt > 0.0f)) return 0.0f;
    if (m_holdStep) return std::min(dt, static_cast<float>(m_animationInterval));
    return dt;
}

void Director::setStepsPerFrame(int steps) { m_stepsPerFrame = std::clamp(steps, 1, kMaxStepsPerFrame); }

void Director::mainLoop(float dt) {
    if (!m_animating) return;
    // Read the hold before dropping it; every step of this frame then uses the same held dt.
    dt = stepFor(dt);
    m_holdStep = false;
    // The count is read after every step: a frame whose step ends the hurry ends with it.
    for (int steps = 1;; ++steps) {
        runStep(dt);
        if (steps >= m_stepsPerFrame) break;
        // Empties the pool between steps only; after the last step it waits until drawing is done,
        // so objects autoreleased in that step last through visit().
        AutoreleasePool::getInstance()->clear();
    }
    if (m_renderer && m_runningScene) {
        FrameProbeTimer timer(FrameProbe::Draw);
        // A scene keeps the layout it was built for; a window resized under a level shows
        // it in an area of the window's shape (Scene::showArea) until the next screen.
        m_renderer->setVisibleArea(m_runningScene->getShownArea());
        m_renderer->beginFrame(Color4B(0, 0, 0, 255));
        m_runningScene->visit(m_renderer, AffineTransform::identity(), 1.0f);
        m_renderer->endFrame();
    }
    AutoreleasePool::getInstance()->clear();
}

void Director::runStep(float dt) {
    ++m_frames;
    Clock::advance(dt);
    runMainThreadQueue();
    m_scheduler->update(dt);
    // After the scheduler has returned, so a timer that replaces the scene does not have the old
    // one released underneath its own callback.
    applyPendingScene();
}

bool Director::runOnMainThread(std::function<void()> fn) { return runOnMainThreadOnce(nullptr, std::move(fn)); }

bool Director::runOnMainThreadOnce(const void* key, std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // Checked before the limit, so a key already waiting gets true even when the queue is full.
    if (key && std::any_of(m_queue.begin(), m_queue.end(), [key](const auto& call) { return call.first == key; }))
        return true;
    if (m_queue.size() >= kMainThreadQueueLimit) {
        if (!m_queueDropLogged)
            logLine("DIRECTOR", "main-thread queue full (%zu calls); dropping calls this frame", m_queue.size());
        m_queueDropLogged = true;
        return false;
    }
    m_queue.emplace_back(key, std::move(fn));
    return true;
}

void Director::runMainThreadQueue() {
    std::vector<std::pair<const void*, std::function<void()>>> calls;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Swapped out under the lock and run outside it: a call that queues another would
        // otherwise lock the same mutex twice. The new call waits for the next step.
        calls.swap(m_queue);
        m_queueDropLogged = false;
    }
    for (auto& call : calls) call.second();
}

void Director::setFrameSize(const Size& frame) {
    if (frame.width <= 0 || frame.height <= 0) return;
    m_frameSize = frame;
    updateVisibleSize();
}

void Director::requestFrameSize(const Size& frame) {
    if (frame.width <= 0 || frame.height <= 0) return;
    // Back to the frame the scene was laid out for (a phone turned and turned back).
    if (frame == m_frameSize) {
        keepLayoutFor(frame);
        return;
    }
    if (m_frameRequestListener) m_frameRequestListener(frame);
    if (m_shapeListener) m_shapeListener(frame); else keepLayoutFor(frame);
}

void Director::keepLayoutFor(const Size& frame) {
    if (m_runningScene) m_runningScene->showArea(m_safeInsets.around(m_shape.areaAround(frame), frame));
}

void Director::showUnderInsets(Scene* scene) const {
    if (m_safeInsets.none()) return;
    const Size& visible = m_shape.visible();
    scene->showArea(m_safeInsets.around(Rect(0, 0, visible.width, visible.height), m_frameSize));
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    m_designSize = Size(width, height);
    m_policy = policy;
    updateVisibleSize();
}

void Director::updateVisibleSize() {
    if (m_frameSize.width <= 0 || m_frameSize.height <= 0) return;
    m_shape = ScreenShape::withPolicy(m_frameSize, m_designSize, m_policy);
    m_visibleSize = m_shape.visible();
    // Frame pixels per design point: a frame 1080 wide showing 720 points gives 1.5.
    m_scaleX = m_frameSize.width / m_visibleSize.width;
    m_scaleY = m_frameSize.height / m_visibleSize.height;
    applyTouchArea();
}

void Director::applyTouchArea() {
    // Touches that land beside the design column (landscape sides, tablet margins) do
    // nothing, unless the scene is laid out over the whole frame.
    const bool whole = m_runningScene && m_runningScene->touchesWholeFrame();
    m_touchDispatcher->setTouchArea(whole ? Rect() : m_shape.playArea());
}

Vec2 Director::convertFrameToDesign(const Vec2& framePoint) const {
    // Flips y from the top to the bottom edge: with a visible height of 1280 and a scale of 1.5,
    // frame y 300 is 200 points down and gives 1080.
    return Vec2(framePoint.x / m_scaleX, m_visibleSize.height - framePoint.y / m_scaleY);
}

}  // namespace engine
