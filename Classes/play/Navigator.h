#pragma once

class UiDelegate;

namespace engine {
class Layer;
class Node;
class Scene;
}  // namespace engine

// How a screen opens another that lives above it or beside it: the level map, the transition
// screen, a level, the rating dialog at the result, the free-coins dialog and popup, the
// welcome page and the gift box. The front end installs its navigator once at start-up (tests
// install stand-ins); asking with none installed aborts in debug builds and logs in release,
// where every screen it would open comes back null and the caller falls back as it says.
class Navigator {
public:
    virtual ~Navigator() = default;

    virtual engine::Scene* levelMapScene() = 0;
    virtual engine::Scene* transitionScene() = 0;
    // The game scene of the player's current level.
    virtual engine::Scene* levelScene() = 0;
    virtual engine::Layer* ratingDialog() = 0;
    // Decodes the pictures of what the end of a level shows (the game screen calls it while it loads).
    virtual void preloadEndScreens() = 0;
    // `delegate` is told when the dialog closes; null over the game screen.
    virtual engine::Layer* freeCoinsDialog(UiDelegate* delegate) = 0;
    // The popup that credits a paid-out reward (`OpJni::_coinsReward`).
    virtual engine::Node* freeCoinsPopup() = 0;
    virtual engine::Layer* welcomePage(UiDelegate* delegate) = 0;
    virtual engine::Layer* giftBox() = 0;
    // Closes a gift box this navigator made (its own closing animation).
    virtual void closeGiftBox(engine::Node* giftBox) = 0;

    // Not owned; lives until replaced. Null uninstalls.
    static void install(Navigator* navigator);
    static bool installed();
    // The installed one, or (after the loud failure) one that opens nothing.
    static Navigator& current();
    // One that opens nothing, for runs that never leave their level (the level checker).
    static Navigator& nowhere();
};

// Opens nothing: what a release build falls back to when start-up forgot the navigator, and a
// base for stand-ins that open only a screen or two.
class NowhereNavigator : public Navigator {
public:
    engine::Scene* levelMapScene() override { return nullptr; }
    engine::Scene* transitionScene() override { return nullptr; }
    engine::Scene* levelScene() override { return nullptr; }
    engine::Layer* ratingDialog() override { return nullptr; }
    void preloadEndScreens() override {}
    engine::Layer* freeCoinsDialog(UiDelegate*) override { return nullptr; }
    engine::Node* freeCoinsPopup() override { return nullptr; }
    engine::Layer* welcomePage(UiDelegate*) override { return nullptr; }
    engine::Layer* giftBox() override { return nullptr; }
    // Removes the box, having no closing animation of its own.
    void closeGiftBox(engine::Node* giftBox) override;
};
