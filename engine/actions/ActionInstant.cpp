/*
 * Each action here does its work in one update() call and ignores the fraction. The create()
 * functions return autoreleased objects, so a caller that keeps one must retain it.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->m_fn = std::move(fn);
    a->autorelease();
    return a;
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw, so it is skipped.
    if (m_fn) m_fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = new CallFuncN();
    a->m_fn = std::move(fn);
    a->autorelease();
    return a;
}

void CallFuncN::update(float) {
    if (m_fn && m_target) m_fn(m_target);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->m_cleanup = cleanup;
    a->autorelease();
    return a;
}

void RemoveSelf::update(float) {
    // Nothing of this action is used after the call, since removing the node may stop and release
    // it.
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

Show* Show::create() {
    auto* a = new Show();
    a->autorelease();
    return a;
}

void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() {
    auto* a = new Hide();
    a->autorelease();
    return a;
}

void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

}  // namespace engine
