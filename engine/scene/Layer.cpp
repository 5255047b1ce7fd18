/*
 * Ties a layer's touch and key registration to its time in the running scene. While the layer is
 * not running, the enable setters only record a flag, which onEnter turns into a registration. On
 * a running layer the same setters register or unregister at once, and onExit withdraws both.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

namespace {
TouchDispatcher* touches() { return Director::getInstance()->getTouchDispatcher(); }
KeypadDispatcher* keys() { return Director::getInstance()->getKeypadDispatcher(); }
}  // namespace

Layer* Layer::create() { return createWithInit<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    // Position then names the layer's corner, while scale and rotation still turn about its
    // centre.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

Layer::~Layer() {
    // Covers a layer destroyed without onExit, so neither dispatcher keeps a pointer to it.
    touches()->removeDelegate(this);
    keys()->removeDelegate(this);
}

void Layer::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    if (!m_running) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterFromTouchDispatcher();
    }
}

void Layer::setTouchPriority(int priority) {
    m_touchPriority = priority;
    touches()->setPriority(this, priority);
}

void Layer::registerWithTouchDispatcher() {
    touches()->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
}

void Layer::unregisterFromTouchDispatcher() { touches()->removeDelegate(this); }

void Layer::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!m_running) return;
    if (enabled) {
        keys()->addDelegate(this);
    } else {
        keys()->removeDelegate(this);
    }
}

bool Layer::ccTouchBegan(Touch*, Event*) { return false; }

void Layer::onEnter() {
    // Registration comes before Node::onEnter, so a layer registers ahead of any child layers that
    // enter with it.
    if (m_touchEnabled) registerWithTouchDispatcher();
    if (m_keypadEnabled) keys()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (!m_running) return;
    unregisterFromTouchDispatcher();
    keys()->removeDelegate(this);
    Node::onExit();
}

}  // namespace engine
