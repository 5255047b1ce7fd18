/*
 * Builds endless motions from two eased halves, the second undoing the first, and hands each to a
 * shared helper that starts the loop at once or after a delay.
 */
#include "frontend/IdleMotion.h"

#include <functional>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Node.h"

namespace {

using LoopMaker = std::function<engine::ActionInterval*()>;

engine::ActionInterval* eased(engine::ActionInterval* action) { return engine::EaseSineInOut::create(action); }

// A delay of zero or less skips the waiting sequence. The callback captures its own copy of the
// maker, because the one passed in is gone by the time the delay ends.
void runForever(engine::Node* node, const LoopMaker& makeLoop, float delay) {
    if (delay <= 0.0f) {
        node->runAction(engine::RepeatForever::create(makeLoop()));
        return;
    }
    // The loop is made only when the delay is over, so nothing is held for a node removed before.
    node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFuncN::create([makeLoop](engine::Node* n) {
             n->runAction(engine::RepeatForever::create(makeLoop()));
         })}));
}

}  // namespace

void IdleMotion::bob(engine::Node* node, float height, float period, float delay) {
    if (!node || period <= 0.0f) return;
    // Each direction takes half the period: 1.4 seconds gives 0.7 up and 0.7 down.
    const float half = period * 0.5f;
    runForever(node, [half, height] {
        return engine::Sequence::create({eased(engine::MoveBy::create(half, engine::Vec2(0.0f, height))),
                                         eased(engine::MoveBy::create(half, engine::Vec2(0.0f, -height)))});
    }, delay);
}

void IdleMotion::breathe(engine::Node* node, float scale, float period, float delay) {
    if (!node || period <= 0.0f) return;
    const float half = period * 0.5f;
    // The targets are absolute, so the scale at this moment becomes the resting size. Set the
    // node's scale before calling.
    const float sx = node->getScaleX();
    const float sy = node->getScaleY();
    runForever(node, [half, scale, sx, sy] {
        return engine::Sequence::create({eased(engine::ScaleTo::create(half, sx * scale, sy * scale)),
                                         eased(engine::ScaleTo::create(half, sx, sy))});
    }, delay);
}
