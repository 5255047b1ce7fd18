/*
 * Declares actions of zero duration, which a Sequence can run between timed ones.
 */
#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

// Calls back without a node, so unlike CallFuncN it does not check for a target.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float) override;

private:
    std::function<void()> m_fn;
};

// Calls back with the node that runs the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float) override;

private:
    std::function<void(Node*)> m_fn;
};

// Takes its target out of the parent node.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float) override;

private:
    // Handed on to removeFromParentAndCleanup() when the action runs.
    bool m_cleanup = true;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float) override;
};

}  // namespace engine
