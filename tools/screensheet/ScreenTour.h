#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Renderer;
}  // namespace engine

// Walks the program through its key screens at one frame size, the way a player reaches
// them where that is cheap (taps on the real buttons) and by opening the dialog directly
// where the way there is a whole level: loading, welcome, level map, gift box, free coins,
// the game at the start of a level (with its tutorial card), the aim line, pause, props,
// revive, victory, fail and rating. After each screen is up, the caller may draw it and
// read the named widgets that must lie inside the play area.
class ScreenTour {
public:
    struct Box {
        std::string name;
        engine::Rect world;  // design points, y up
    };
    struct Stop {
        std::string screen;
        std::vector<Box> widgets;  // the visible named widgets of that screen
        bool reached = false;
    };
    // Called with every screen once it is up; drawing it is the caller's business.
    using Visit = std::function<void(const Stop& stop)>;

    // The level shown with its tutorial card, and the level (no tutorial) played after it.
    static constexpr int kTutorialLevel = 3;
    static constexpr int kPlayLevel = 6;

    static const std::vector<std::string>& screenNames();

    // Sets the frame, the policy for it and runs every screen in order. The asset root and
    // the key-value store must be set beforehand (the tour unlocks levels in that store).
    static std::vector<Stop> run(const engine::Size& frame, const Visit& visit);

    // The world box of a node's content.
    static engine::Rect worldBox(const engine::Node* node);
};
