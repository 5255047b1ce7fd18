#pragma once

#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "board/RowCol.h"

class MapLayer;
class Papaw;

// Where a shot would land, found by flying it: a scratch physics world gets a copy of the
// board's world as it is (bodies with their shapes, filters, places and speeds, the springs
// the bubbles hang on, gravity), and it is stepped as the board steps it, frame by frame:
// bodies whose removal is under way leave at the step their removal ends, sleeping bubbles
// are put back to sleep after each step, the shot keeps its constant speed, and once the
// reload is over the scrolling's rules run on the copy (rows given or denied bodies, a
// scroll that starts moves the copied anchor). What the shot
// meets in a step is judged in the order the rules drain it (gem, lightning, black hole, then
// a landing); the landing cell is the free cell nearest the shot's last synchronised place,
// as the contact listener records it. The board's own world is only read.
class ShotPreview {
public:
    static constexpr int kMaxSteps = 240;

    // What a flight read of the board, to tell when its answer may have gone stale: the
    // bodies it copied that can move and where they were, the world's counts, and whether a
    // removal under way took part (its end comes a frame nearer every frame).
    struct Reading {
        std::vector<std::pair<const b2Body*, b2Vec2>> bodies;
        int bodyCount = -1;
        int jointCount = -1;
        bool timed = false;
    };

    // The cell a shot of `shot` with `velocity` (metres a second), released before the next
    // step of `dt`, lands in; (-1, -1) when it lands nowhere: taken by lightning, a black
    // hole or a gem of its colour, lost above the top, or still flying after kMaxSteps.
    // `reading`, when given, gets what the flight read; left empty when nothing flew.
    static RowCol landingCell(const MapLayer& board, Papaw& shot, const b2Vec2& velocity, float dt,
                              Reading* reading = nullptr);
    // True while the board's world is as `reading` found it: the same bodies and joints, none
    // moved by more than `drift` metres, no removal under way.
    static bool stillTrue(const MapLayer& board, const Reading& reading, float drift);
};
