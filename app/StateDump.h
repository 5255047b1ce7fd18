#pragma once

#include <string>

class MapLayer;
class PastimeLayer;

// The state of the running game as JSON, for tests, tools and bug reports (docs/cli.md).
class StateDump {
public:
    static std::string toJson();
    // The board of the running game scene, or null when none is running.
    static MapLayer* runningBoard();
    // The game screen of the running game scene, or null.
    static PastimeLayer* runningScreen();
    // One line for progress output: frame, score, shots, goal and bubbles.
    static std::string progressLine();
    enum class Outcome { NoLevel, Playing, Won, Lost };
    // Won once the goal is met, lost once the shots are gone without it.
    static Outcome outcome();
    static const char* outcomeText(Outcome outcome);
    // The level's end has reached a dialog: the result, a revive offer or the rating dialog.
    static bool endDialogShown();
};
