#pragma once

#include <string>

class MapLayer;

// The state of the running game as JSON, for tests, tools and bug reports (docs/cli.md).
class StateDump {
public:
    static std::string toJson();
    // The board of the running game scene, or null when none is running.
    static MapLayer* runningBoard();
    // One line for progress output: frame, scroll and bubbles.
    static std::string progressLine();
};
