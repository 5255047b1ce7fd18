/*
 * Declares the timed actions a node can run: moves, scales, fades, turns, a curved path and a
 * wait, plus containers that drive other actions. ActionManager calls startWithTarget when an
 * action is added and then step on each update until isDone is true. The factories take no node,
 * so values that depend on one have to wait for startWithTarget. ActionManager holds just the
 * outermost action, so the inner actions of a container are started, advanced and stopped through
 * that container.
 */
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Takes an absolute position, so the end is known at creation while the start depends on the node
// met in startWithTarget.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_start, m_end;
};

// Stores a delta in place of an end: with a delta of (20, 0), a node that starts at x 10 is headed
// for x 30.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_start, m_delta;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Protected because ScaleBy inherits update and works through these same fields. The default
    // of 1 is the neutral scale.
    float m_startX = 1, m_startY = 1, m_endX = 1, m_endY = 1;
};

// Scales by a factor of the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float fx, float fy);
    // Overrides the start but not update, so the end scale must be in the inherited fields once
    // this returns. A node at scale 2 with factor 1.5 ends at 3.
    void startWithTarget(Node* target) override;

private:
    float m_factorX = 1, m_factorY = 1;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, unsigned char opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Floats, although create takes a whole opacity, so that steps between the two ends can be
    // fractional.
    float m_start = 0, m_end = 0;
};

// Adds a factory and no state or overrides, so a running FadeIn behaves as the FadeTo it is built
// on.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

// Turns the shorter way round to an absolute angle (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // The signed turn is kept apart from the end angle because end minus start can be the long way
    // round: from 350 to 10 that gives -340, while the shorter turn is +20.
    float m_start = 0, m_end = 0, m_diff = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_start = 0, m_delta = 0;
};

// Has no start point, since BezierTo begins wherever the node is when the action starts.
struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

// A cubic Bezier path from the current position to an absolute end, control points absolute.
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierConfig m_config;
    Vec2 m_start;
};

// Changes nothing on the node: only its duration matters, for instance as a gap between two parts
// of a Sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
};

// Runs actions one after another; each starts when it is reached.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Takes a whole list of actions, not just two, and needs no closing null because the braces
    // build an initializer_list.
    template <typename... A>
    static Sequence* createWithTwo(A*... actions) { return create({actions...}); }
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    // The flags belong to one run of the sequence: a part that has not been reached yet has
    // neither set.
    struct Part {
        FiniteTimeAction* action;
        float start;
        bool started = false;
        bool finished = false;
    };
    std::vector<Part> m_parts;
};

// Runs actions together; done when the longest is.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    // Needs no start offset, unlike a Sequence part, since the parts begin together. Parts of 1 s
    // and 3 s make a 3 s Spawn, with the first finished early.
    struct Part {
        FiniteTimeAction* action;
        bool finished = false;
    };
    std::vector<Part> m_parts;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    FiniteTimeAction* m_inner = nullptr;
    unsigned int m_times = 1;
    unsigned int m_completed = 0;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    // ActionManager discards an action once it is done, so this one runs until it is removed.
    bool isDone() const override { return false; }
    // update is empty here, so the inner action can advance only through this override.
    void step(float dt) override;
    void update(float) override {}

private:
    ActionInterval* m_inner = nullptr;
};

}  // namespace engine
