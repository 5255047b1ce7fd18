#pragma once

namespace engine {
class Scene;
}

// `--level N`: makes level N the player's current level and returns the game scene of that
// level, with what the front end would have loaded first (element tables, animations).
engine::Scene* makeLevelScene(int level);
