#pragma once

#include <array>
#include <functional>

#include <box2d/box2d.h>

#include "board/BubbleGrid.h"
#include "engine/scene/Node.h"

class MapLayer;
class MoveLayer;
class Papaw;

// Finds the lowest bubble, moves the board's anchor body and hides or shows bodies.
class MoveLayerUtility : public engine::Node {
public:
    static MoveLayerUtility* create(MapLayer* board, MoveLayer* moveLayer);
    bool Init(MapLayer* board, MoveLayer* moveLayer);

    // The height (points, y up) of the lowest bubble; 9999 for an empty field. Sets
    // m_LowestRow. Reads only the rows below the last one that provably cannot matter.
    float getLowestY();
    // The same answer from a walk over every row (what getLowestY must equal; checks).
    float lowestYOfWholeGrid(int* lowestRow) const;
    // The walk over rows [firstRow, endRow) of `board` scrolled to `offset`, a bubble's picture
    // height (before the offset) read by `pictureY` (false: it has no picture).
    static float lowestOf(const MapLayer& board, float offset, int firstRow, int endRow, int* lowestRow,
                          const std::function<bool(const Papaw&, float&)>& pictureY);
    // getLowestY() computed once until forgetLowestY(): the scrolling update asks many times a
    // frame while neither the offset nor a bubble's picture moves.
    float lowestY();
    void forgetLowestY() { m_LowestKnown = false; }
    void moveUp();
    void moveDown();
    void initMoveUp();
    void stopMove();
    void stepAnchor(float dy);
    // Moves `anchor` by `dy` metres, kept on the screen's middle line (the board's and the
    // preview's copy).
    static void stepAnchorBody(b2Body& anchor, float dy);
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
    // What was read of a row's pictures when its mark was last taken.
    struct RowPictures {
        float lowest = 0.0f;  // the least picture height (before the board offset)
        bool pictured = false;  // a bubble of the row has a picture
        bool finite = true;  // no picture height is infinite or NaN
    };
    // How the bubbles of a row were left by the last showVisibleBubble that walked it.
    struct RowStates {
        bool walked = false;
        bool asleep = false;
        // A second walk with the same target would change nothing.
        bool settled = false;
    };

    // The whole-grid walk over rows [firstRow, endRow).
    float lowestFrom(int firstRow, int endRow, int* lowestRow) const;
    void readMovedRows();
    bool showRow(int row, bool asleep);

    bool m_LowestKnown = false;
    float m_Lowest = 0.0f;
    std::array<RowPictures, kGridRows> m_RowPictures{};
    std::array<RowStates, kGridRows> m_RowStates{};
    void placeBubbleLayer();
};
