#pragma once

#include <string>

namespace engine {
class Scene;
}

// `--level N`: makes level N the player's current level and returns the game scene of that
// level, with what the front end would have loaded first (element tables, animations).
engine::Scene* makeLevelScene(int level);

// Why `--level N` cannot be played, or "" when it can: a level past the last level file is
// refused (it would otherwise be saved as the unlocked level). Without level files there is
// no last level to hold it to.
std::string levelLaunchRefusal(int level);
