/*
 * Holds one replaceable function per screen, plus the preloader, in a shared store; the setters
 * fill it, and the make methods run the stored function and hand its result to the caller.
 */
#include "play/EndOfGameScreens.h"

#include <utility>

namespace {

struct Makers {
    EndOfGameScreens::LayerMaker rating;
    EndOfGameScreens::LayerMaker freeCoins;
    EndOfGameScreens::SceneMaker transition;
    EndOfGameScreens::SceneMaker levelMap;
    std::function<void()> preload;
};

// Built on first use, so a setter works even while other static objects are still being
// constructed.
Makers& makers() {
    static Makers all;
    return all;
}

// Calling an empty std::function throws, so a maker that was not set gives null instead.
template <typename Maker>
auto call(const Maker& maker) -> decltype(maker()) {
    return maker ? maker() : nullptr;
}

}  // namespace

void EndOfGameScreens::setRatingDialogMaker(LayerMaker maker) { makers().rating = std::move(maker); }
void EndOfGameScreens::setFreeCoinsDialogMaker(LayerMaker maker) { makers().freeCoins = std::move(maker); }
void EndOfGameScreens::setTransitionSceneMaker(SceneMaker maker) { makers().transition = std::move(maker); }
void EndOfGameScreens::setLevelMapSceneMaker(SceneMaker maker) { makers().levelMap = std::move(maker); }
void EndOfGameScreens::setPreloader(std::function<void()> preload) { makers().preload = std::move(preload); }

void EndOfGameScreens::preload() {
    if (makers().preload) makers().preload();
}

engine::Layer* EndOfGameScreens::makeRatingDialog() { return call(makers().rating); }
engine::Layer* EndOfGameScreens::makeFreeCoinsDialog() { return call(makers().freeCoins); }
engine::Scene* EndOfGameScreens::makeTransitionScene() { return call(makers().transition); }
engine::Scene* EndOfGameScreens::makeLevelMapScene() { return call(makers().levelMap); }
