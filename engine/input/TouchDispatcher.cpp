/*
 * Routes each touch to the delegates that claimed it when it began. The Began phase walks the
 * handlers in priority order and stores the claimers under the touch's id; later phases go to
 * those claimers alone, and Ended or Cancelled drops the record. Handler records are shared
 * between the main list, the claims and the copies being walked, so one removed flag reaches them
 * all.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace engine {

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (isRegistered(delegate)) return;
    auto h = std::make_shared<Handler>();
    h->delegate = delegate;
    h->priority = priority;
    h->swallows = swallowsTouches;
    h->order = m_nextOrder++;
    m_handlers.push_back(std::move(h));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto& h : m_handlers) {
        // Set before the erase, because claims and walks under way still hold this record and must
        // not call the delegate again.
        if (h->delegate == delegate) h->removed = true;
    }
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                    [](const auto& h) { return h->removed; }),
                     m_handlers.end());
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& h : m_handlers) h->removed = true;
    m_handlers.clear();
    m_claims.clear();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    return std::any_of(m_handlers.begin(), m_handlers.end(),
                       [&](const auto& h) { return h->delegate == delegate && !h->removed; });
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
    for (auto& h : m_handlers) {
        if (h->delegate == delegate) h->priority = priority;
    }
}

size_t TouchDispatcher::delegateCount() const { return m_handlers.size(); }

std::vector<std::shared_ptr<TouchDispatcher::Handler>> TouchDispatcher::sortedHandlers() const {
    auto list = m_handlers;
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a->priority != b->priority) return a->priority < b->priority;
        // Among equal priorities the newest goes first: priorities 0, 0 and -1, added in that
        // order, run as third, second, first.
        return a->order > b->order;
    });
    return list;
}

bool TouchDispatcher::handleWheel(const Vec2& location, float points) {
    if (m_wheelListener) m_wheelListener(location, points);
    for (auto& h : sortedHandlers()) {
        if (!h->removed && h->delegate->ccScrollWheel(location, points)) return true;
    }
    return false;
}

void TouchDispatcher::handleTouch(Phase phase, int id, const Vec2& location) {
    if (m_listener) m_listener(phase, id, location);
    if (phase == Phase::Began) {
        // An area without width or height means no limit. The area is tested only here, so a
        // claimed touch may later move outside it.
        const bool anywhere = m_area.size.width <= 0 || m_area.size.height <= 0;
        if (!anywhere && !m_area.containsPoint(location)) {
            // Forgetting the id makes the later phases of this touch return early, and drops what
            // an unfinished touch with the same id left.
            m_touches.erase(id);
            m_claims.erase(id);
            return;
        }
        Touch& touch = m_touches[id] = Touch(id, location);
        auto& claims = m_claims[id];
        claims.clear();
        for (auto& h : sortedHandlers()) {
            if (h->removed) continue;
            if (!h->delegate->ccTouchBegan(&touch, nullptr)) continue;
            claims.push_back(h);
            // Handlers further down never see this touch; a claimer that does not swallow lets
            // them claim it too.
            if (h->swallows) break;
        }
        return;
    }
    auto touchIt = m_touches.find(id);
    if (touchIt == m_touches.end()) return;
    // Handlers get the address of this local copy, which stays valid if a callback changes the
    // map.
    Touch touch = touchIt->second;
    if (phase == Phase::Moved) {
        touch.moveTo(location);
        // Stored back so that the next move measures its delta from here.
        touchIt->second = touch;
    } else {
        touch.moveTo(location);
    }
    // Copy: a handler may remove itself or register others meanwhile.
    auto claims = m_claims[id];
    for (auto& h : claims) {
        if (h->removed) continue;
        switch (phase) {
            case Phase::Moved: h->delegate->ccTouchMoved(&touch, nullptr); break;
            case Phase::Ended: h->delegate->ccTouchEnded(&touch, nullptr); break;
            case Phase::Cancelled: h->delegate->ccTouchCancelled(&touch, nullptr); break;
            case Phase::Began: break;
        }
    }
    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        m_claims.erase(id);
        m_touches.erase(id);
    }
}

void TouchDispatcher::cancelAll() {
    std::vector<std::pair<int, Vec2>> live;
    // Collected first, since handleTouch erases from m_touches. Each touch is cancelled at its
    // last location, so its delta is zero.
    for (auto& [id, touch] : m_touches) live.emplace_back(id, touch.getLocation());
    for (auto& [id, location] : live) handleTouch(Phase::Cancelled, id, location);
}

}  // namespace engine
