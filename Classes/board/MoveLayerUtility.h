#pragma once

#include <box2d/box2d.h>

#include "engine/scene/Node.h"

class MapLayer;
class MoveLayer;

// Finds the lowest bubble, moves the board's anchor body and hides or shows bodies.
class MoveLayerUtility : public engine::Node {
public:
    static MoveLayerUtility* create(MapLayer* board, MoveLayer* moveLayer);
    bool Init(MapLayer* board, MoveLayer* moveLayer);

    // The height (points, y up) of the lowest bubble; 9999 for an empty field.
    float getLowestY();
    // getLowestY() computed once until forgetLowestY(): the scrolling update asks many times a
    // frame while neither the offset nor a bubble's picture moves.
    float lowestY();
    void forgetLowestY() { m_LowestKnown = false; }
    void moveUp();
    void moveDown();
    void initMoveUp();
    void stopMove();
    void up_update(float unused);
    void down_update(float unused);
    void concealBody();
    void showBody();
    // True when it gave a bubble its body back (which puts its picture on its cell).
    bool showVisibleBubble();

    b2World* m_World = nullptr;
    b2Body* m_AnchorBody = nullptr;
    int m_LowestRow = 0;
    bool m_MovingUp = false;
    bool m_MovingDown = false;
    MapLayer* m_Board = nullptr;
    MoveLayer* m_MoveLayer = nullptr;

private:
    bool m_LowestKnown = false;
    float m_Lowest = 0.0f;
    void stepAnchor(float dy);
    void placeBubbleLayer();
};
