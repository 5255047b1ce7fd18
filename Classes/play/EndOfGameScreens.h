#pragma once

#include <functional>

namespace engine {
class Layer;
class Scene;
}  // namespace engine

// The front-end screens that the end of a level opens: the rating dialog, the free-coins
// dialog over the revive dialog, the transition screen and the main scene with the level
// map. They live above the game screen, so the front end hands their makers down at
// start-up; without one the game screen falls back as each caller says.
class EndOfGameScreens {
public:
    using LayerMaker = std::function<engine::Layer*()>;
    using SceneMaker = std::function<engine::Scene*()>;

    static void setRatingDialogMaker(LayerMaker maker);
    static void setFreeCoinsDialogMaker(LayerMaker maker);
    static void setTransitionSceneMaker(SceneMaker maker);
    static void setLevelMapSceneMaker(SceneMaker maker);
    // Decodes what these screens show ahead (the game screen calls it while it loads).
    static void setPreloader(std::function<void()> preload);
    static void preload();

    // Null without a maker or when the maker fails.
    static engine::Layer* makeRatingDialog();
    static engine::Layer* makeFreeCoinsDialog();
    static engine::Scene* makeTransitionScene();
    static engine::Scene* makeLevelMapScene();
};
