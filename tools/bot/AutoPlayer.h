#pragma once

#include <set>
#include <string>
#include <vector>

#include "data/PapawData.h"
#include "engine/base/Geometry.h"

class MapLayer;
class Papaw;

// The built-in player. Each frame it looks at the board and, when the launcher is ready,
// weighs every landing cell it can reach in a straight line or off one side wall by what
// the landing would clear (the group it makes, what falls with it, the level's goal items
// among them, goal items lost by falling) and what it does for the goal items that stay
// (laid bare by a neighbour going, or joined by a shot of their own kind), and shoots at
// the best through the same touch dispatch a finger uses. It
// swaps in the next bubble when that one has the better shot, taps through a tutorial's
// pages, and never uses a booster. It reads only the board, so a seed replays exactly.
//
// It plays in one of two styles that bound a person: skilled (all of the above, the aim
// exact) and casual (no swaps, and each shot's aim turned by up to kCasualAimError degrees,
// drawn from the style's own seed so the game's random numbers are not touched).
class AutoPlayer {
public:
    enum class Style { Skilled, Casual };
    // How far a casual shot's aim strays either way, in degrees.
    static constexpr float kCasualAimError = 2.5f;
    struct Model {
        Style style = Style::Skilled;
        unsigned long long seed = 0;  // the casual aim's errors follow from it
    };
    // "skilled" or "casual"; nothing else.
    static bool parseStyle(const std::string& name, Style& style);
    static const char* styleName(Style style);

    AutoPlayer() = default;
    explicit AutoPlayer(const Model& model) : m_model(model) {}
    // The angle, in degrees, by which the casual player's shot number `shot` strays.
    static float casualAimError(unsigned long long seed, int shot);

    struct Aim {
        engine::Vec2 touch;   // where the finger goes (design points)
        int row = -1;         // the cell it expects to land in
        int column = -1;
        int groupSize = 0;    // alike bubbles the landing joins, itself included
        int cleared = 0;      // bubbles the landing pops or drops
        int goalItems = 0;    // goal items among them (or gems it breaks)
        float value = -1.0f;  // how good the shot is; the best reachable cell has the highest
        bool bank = false;    // off a side wall
        int path = 0;         // 0 straight, 1 off the left wall, 2 off the right wall
    };

    // What the level asks for, as the player weighs a landing.
    struct Goal {
        enum Type { None = -1, Tiles = 0, Kind = 1, Gems = 2 };
        int type = None;
        std::string armature;  // for Kind: the armature of the bubbles to free
    };

    // Feeds a shot (or a swap, or a tutorial tap) when the board is ready; returns whether it
    // shot this frame.
    bool update(MapLayer* board);
    // The best aim for the board as it stands; row -1 when nothing can be reached.
    // `avoid` holds paths (cell index × 3 + path: 0 straight, 1 left wall, 2 right wall) that
    // missed before and are not tried again.
    static Aim chooseAim(const MapLayer* board, const engine::Vec2& from, const BUBBLE_DATA& shot, const Goal& goal,
                         const std::set<int>* avoid = nullptr);
    // The same for a kind of the kind table, without a goal.
    static Aim chooseAim(const MapLayer* board, const engine::Vec2& from, const std::string& key);
    // The goal of the game screen that holds the board; None outside a game screen.
    static Goal goalOf(const MapLayer* board);
    int shotsFired() const { return m_shots; }
    int swaps() const { return m_swaps; }

private:
    static bool readyToShoot(const MapLayer* board);
    bool tapThroughTutorial(MapLayer* board);
    bool swapIfNextIsBetter(MapLayer* board, const engine::Vec2& from, const Aim& readyAim, const Goal& goal);
    void noteMiss(const MapLayer* board);

    Model m_model;
    int m_shots = 0;
    int m_swaps = 0;
    int m_quietFrames = 0;
    int m_tutorialFrames = 0;
    bool m_swappedThisShot = false;
    // The last shot's aim and the bubbles on the board before it, to see whether it landed as
    // expected; paths that did not are avoided for the rest of the level.
    Aim m_lastAim;
    int m_bubblesBeforeShot = 0;
    std::set<int> m_misses;
};
