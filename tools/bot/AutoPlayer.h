#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class MapLayer;
class Papaw;

// The built-in player. Each frame it looks at the board and, when the launcher is ready,
// picks the landing cell that makes the largest group of the ready bubble's kind among
// those it can reach in a straight line or off one side wall, and shoots there through
// the same touch dispatch a finger uses.
class AutoPlayer {
public:
    struct Aim {
        engine::Vec2 touch;   // where the finger goes (design points)
        int row = -1;         // the cell it expects to land in
        int column = -1;
        int groupSize = 0;    // alike bubbles the landing joins, itself included
        bool bank = false;    // off a side wall
    };

    // Feeds a shot when the board is ready; returns whether it shot this frame.
    bool update(MapLayer* board);
    // The best aim for the board as it stands; row -1 when nothing can be reached.
    static Aim chooseAim(const MapLayer* board, const engine::Vec2& from, const std::string& key);
    int shotsFired() const { return m_shots; }

private:
    static bool readyToShoot(const MapLayer* board);

    int m_shots = 0;
    int m_quietFrames = 0;
};
