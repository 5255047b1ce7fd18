#pragma once

#include <string>

// What others read of a level in play, as a value: the game screen keeps the running state
// and hands out a copy (PastimeLayer::progress).
struct LevelProgress {
    int shotsLeft = 0;
    int score = 0;
    // The three star thresholds, and how many of them the score has reached.
    int starScores[3] = {};
    int stars = 0;
    // The goal's kind (UiConfig's goal map: tiles, cats, gems), its target and what was gained.
    int goalType = 0;
    int goalTarget = 0;
    int goalProgress = 0;
    // The armature name of the goal's items as they fly to the panel.
    std::string goalArmature;
};
