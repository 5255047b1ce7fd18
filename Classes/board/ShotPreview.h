#pragma once

#include <box2d/box2d.h>

#include "board/RowCol.h"

class MapLayer;
class Papaw;

// Where a shot would land, found by flying it: a scratch physics world gets a copy of every
// body the shot can meet (same types, shapes, filters and places, held still), and the shot
// is stepped as the board steps it (the same step, iterations and constant speed) until its
// first contact that would land it. The landing cell is then the free cell nearest the
// shot's last synchronised place, as the contact listener records it. The board's own world
// is only read.
class ShotPreview {
public:
    static constexpr int kMaxSteps = 240;

    // The cell of a shot of `shot` with `velocity` (metres a second) under steps of `dt`;
    // (-1, -1) when it would not land within kMaxSteps.
    static RowCol landingCell(const MapLayer& board, Papaw& shot, const b2Vec2& velocity, float dt);
};
