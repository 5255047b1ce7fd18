#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

// Targeted one-by-one dispatch. A lower priority number is served first; among equal
// priorities the handler registered later is served first. A claimed touch that the
// claimer swallows is offered to nobody after it. Changes during dispatch are safe.
class TouchDispatcher {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    // Harmless when the delegate is not registered.
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const TouchDelegate* delegate) const;
    void setPriority(TouchDelegate* delegate, int priority);

    // Where a finger may land: a touch that begins outside it is dropped (its later phases
    // too). An empty area (the default) takes touches anywhere.
    void setTouchArea(const Rect& area) { m_area = area; }
    const Rect& getTouchArea() const { return m_area; }

    // Feeds one phase of one finger.
    void handleTouch(Phase phase, int id, const Vec2& location);
    // Hears every phase fed, before it is dispatched (the replay recorder).
    using Listener = std::function<void(Phase phase, int id, const Vec2& location)>;
    void setListener(Listener listener) { m_listener = std::move(listener); }
    // Hears every wheel fed, before it is dispatched.
    using WheelListener = std::function<void(const Vec2& location, float points)>;
    void setWheelListener(WheelListener listener) { m_wheelListener = std::move(listener); }
    // A mouse wheel: offered in the order a touch is, until a handler takes it. False when
    // none did.
    bool handleWheel(const Vec2& location, float points);
    // Cancels every claimed touch (e.g. when the window loses focus).
    void cancelAll();

    size_t delegateCount() const;

private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        unsigned long long order;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Handler>> sortedHandlers() const;

    std::vector<std::shared_ptr<Handler>> m_handlers;
    std::map<int, Touch> m_touches;
    std::map<int, std::vector<std::shared_ptr<Handler>>> m_claims;
    unsigned long long m_nextOrder = 0;
    Rect m_area;
    Listener m_listener;
    WheelListener m_wheelListener;
};

}  // namespace engine
