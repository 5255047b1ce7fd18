/*
 * Wraps a MapLayer as a child layer and acts as its host, forwarding frame updates and touches to
 * it.
 */
#include "BoardOnlyScreen.h"

#include "board/MapLayer.h"

BoardOnlyScreen* BoardOnlyScreen::create(int level, PastimeScene* scene, b2World* world) {
    return engine::createWithInit<BoardOnlyScreen>(level, scene, world);
}

bool BoardOnlyScreen::init(int level, PastimeScene* scene, b2World* world) {
    if (!Layer::init()) return false;
    // Once init returns true, m_Board is not null; update and the touch methods use it without a
    // check. A board that cannot be created makes init fail before anything is attached.
    m_Board = MapLayer::create(level, scene, world);
    if (!m_Board) return false;
    m_Board->setHost(this);
    addChild(m_Board);
    setTag(kTag);
    return true;
}

void BoardOnlyScreen::update(float dt) { m_Board->update(dt); }

bool BoardOnlyScreen::ccTouchBegan(engine::Touch* touch, engine::Event* event) {
    return m_Board->ccTouchBegan(touch, event);
}

void BoardOnlyScreen::ccTouchMoved(engine::Touch* touch, engine::Event* event) { m_Board->ccTouchMoved(touch, event); }

void BoardOnlyScreen::ccTouchEnded(engine::Touch* touch, engine::Event* event) { m_Board->ccTouchEnded(touch, event); }
