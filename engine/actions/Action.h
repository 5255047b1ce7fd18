#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// A change of a node over time. The action manager steps it by dt each frame; interval
// actions map elapsed time to update(t) with t from 0 to 1.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target) { m_target = target; }
    virtual void stop() { m_target = nullptr; }
    virtual bool isDone() const = 0;
    virtual void step(float dt) = 0;
    virtual void update(float t) = 0;

    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Node* m_target = nullptr;
    int m_tag = kInvalidTag;
};

// An action with a known duration (zero for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }

protected:
    float m_duration = 0.0f;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return m_elapsed; }
    // How many more steps of `dt` until the action finishes (the step that reaches its end
    // counted), by the arithmetic step() uses; at least 1 while it runs.
    int stepsToFinish(float dt) const;

protected:
    void setDuration(float d);

    float m_elapsed = 0.0f;
    bool m_doneOnce = false;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return m_done; }
    void step(float dt) override;

protected:
    bool m_done = false;
};

}  // namespace engine
