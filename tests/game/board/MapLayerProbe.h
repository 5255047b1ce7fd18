#pragma once

#include "board/MapLayer.h"

// The tests' one door to the board's state that only the board changes in play.
class MapLayerProbe {
public:
    explicit MapLayerProbe(MapLayer* board) : m_Busy(board->m_Busy) {}

    bool& m_Busy;
};
