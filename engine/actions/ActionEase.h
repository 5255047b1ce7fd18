/*
 * Declares sine easings that differ in the curve of their update(), while ActionEase handles the
 * inner action's lifetime, start and stop.
 */
#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Wraps an interval action and reshapes its time.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    bool initWithAction(ActionInterval* inner);
    // Retained by initWithAction() and released in the destructor.
    ActionInterval* m_inner = nullptr;
};

// Starts slowly and is fastest at the end.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* inner);
    void update(float t) override;
};

// Starts fast and slows towards the end.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* inner);
    void update(float t) override;
};

// Slow at both ends and fastest in the middle.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* inner);
    void update(float t) override;
};

}  // namespace engine
