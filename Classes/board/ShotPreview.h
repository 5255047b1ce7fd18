#pragma once

#include <box2d/box2d.h>

#include "board/RowCol.h"

class MapLayer;
class Papaw;

// Where a shot would land, found by flying it: a scratch physics world gets a copy of the
// board's world as it is (bodies with their shapes, filters, places and speeds, the springs
// the bubbles hang on, gravity), and it is stepped as the board steps it, frame by frame:
// bodies whose removal is under way leave at the step their removal ends, sleeping bubbles
// are put back to sleep after each step, the shot keeps its constant speed. What the shot
// meets in a step is judged in the order the rules drain it (gem, lightning, black hole, then
// a landing); the landing cell is the free cell nearest the shot's last synchronised place,
// as the contact listener records it. The board's own world is only read.
class ShotPreview {
public:
    static constexpr int kMaxSteps = 240;

    // The cell a shot of `shot` with `velocity` (metres a second), released before the next
    // step of `dt`, lands in; (-1, -1) when it lands nowhere: taken by lightning, a black
    // hole or a gem of its colour, lost above the top, or still flying after kMaxSteps.
    static RowCol landingCell(const MapLayer& board, Papaw& shot, const b2Vec2& velocity, float dt);
};
