/*
 * Turns taps and drags into touch events spread over several frames, and finds the nodes to aim
 * at. Starting a tap or drag sends the touch down at once; update then counts frames, sends the
 * moves and the release, and keeps the finger busy through a rest. A new gesture is refused until
 * that rest is over, so callers simply try again on a later frame.
 */
#include "Finger.h"

#include <functional>

#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// A press lasts this many frames; the finger then rests this many before the next tap.
constexpr int kPressFrames = 3;
constexpr int kRestFrames = 20;
// A drag sends 11 moves, at 1/12 to 11/12 of the way, and its twelfth update releases at the end
// point.
constexpr int kDragFrames = 12;

using TouchPhase = engine::TouchDispatcher::Phase;

void touch(TouchPhase phase, const engine::Vec2& at) {
    engine::Director::getInstance()->getTouchDispatcher()->handleTouch(phase, Finger::kTouchId, at);
}

// Walks the shown part of the tree in drawing order, so the last match is the topmost.
engine::Node* findLastShown(const engine::Node* root, const std::function<bool(const engine::Node*)>& match) {
    // The root itself is never matched, only what lies below it; a null or hidden root gives null.
    if (!root || !root->isVisible()) return nullptr;
    engine::Node* found = nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (!child->isVisible()) continue;
        if (match(child)) found = child;
        // A match further down replaces its matching ancestor, since children count as drawn over
        // their parent here.
        if (engine::Node* deeper = findLastShown(child, match)) found = deeper;
    }
    return found;
}

// The result may still be null when no scene is running; the search accepts that.
const engine::Node* rootOr(const engine::Node* under) {
    return under ? under : engine::Director::getInstance()->getRunningScene();
}

}  // namespace

engine::Node* Finger::findShown(const std::string& name, const engine::Node* under) {
    return findLastShown(rootOr(under), [&name](const engine::Node* n) { return n->getName() == name; });
}

engine::Node* Finger::findShownByTag(int tag, const engine::Node* under) {
    return findLastShown(rootOr(under), [tag](const engine::Node* n) { return n->getTag() == tag; });
}

engine::Vec2 Finger::centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

bool Finger::tap(const engine::Node* node) {
    if (busy() || !node || !node->isVisibleInTree()) return false;
    // Only the point is kept, not the node, so the release is sent to the same place even if the
    // node moves or is deleted during the press.
    m_From = m_To = centreOf(node);
    m_MoveFrames = 0;
    touch(TouchPhase::Began, m_From);
    m_Phase = Phase::Down;
    m_Frames = kPressFrames;
    return true;
}

bool Finger::drag(const engine::Vec2& from, const engine::Vec2& to) {
    if (busy()) return false;
    m_From = from;
    m_To = to;
    m_MoveFrames = kDragFrames;
    touch(TouchPhase::Began, m_From);
    m_Phase = Phase::Moving;
    m_Frames = kDragFrames;
    return true;
}

void Finger::update() {
    if (m_Phase == Phase::Idle) return;
    if (--m_Frames > 0) {
        if (m_Phase == Phase::Moving) {
            // The share of the way covered: with 9 of 12 frames left, t is 0.25.
            const float t = 1.0f - static_cast<float>(m_Frames) / static_cast<float>(m_MoveFrames);
            touch(TouchPhase::Moved, m_From + (m_To - m_From) * t);
        }
        return;
    }
    // After a release the finger rests before it turns idle. A tap thus takes 3 updates pressed
    // and 20 resting, 23 before the next is accepted.
    switch (m_Phase) {
        case Phase::Down:
        case Phase::Moving:
            touch(TouchPhase::Ended, m_To);
            m_Phase = Phase::Resting;
            m_Frames = kRestFrames;
            break;
        default:
            m_Phase = Phase::Idle;
            break;
    }
}
