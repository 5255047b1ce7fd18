/*
 * Lets a test decide what each navigation request opens by assigning a function to the matching
 * hook. The overrides forward to their hooks, and with a hook unset they return null or do
 * nothing, except that closing a gift box still removes it. The object registers itself as the
 * current navigator on install and withdraws in its destructor.
 */
#pragma once

#include <functional>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "play/Navigator.h"

// A navigator whose screens the test chooses; a screen left unset opens nothing.
class StandInNavigator : public Navigator {
public:
    std::function<engine::Scene*()> levelMap;
    std::function<engine::Scene*()> transition;
    std::function<engine::Scene*()> level;
    std::function<engine::Layer*()> rating;
    std::function<void()> preload;
    std::function<engine::Layer*(UiDelegate*)> freeCoins;
    std::function<engine::Node*()> popup;
    std::function<engine::Layer*(UiDelegate*)> welcome;
    std::function<engine::Layer*()> gift;
    std::function<void(engine::Node*)> closeGift;

    engine::Scene* levelMapScene() override { return levelMap ? levelMap() : nullptr; }
    engine::Scene* transitionScene() override { return transition ? transition() : nullptr; }
    engine::Scene* levelScene() override { return level ? level() : nullptr; }
    engine::Layer* ratingDialog() override { return rating ? rating() : nullptr; }
    void preloadEndScreens() override {
        if (preload) preload();
    }
    engine::Layer* freeCoinsDialog(UiDelegate* delegate) override { return freeCoins ? freeCoins(delegate) : nullptr; }
    engine::Node* freeCoinsPopup() override { return popup ? popup() : nullptr; }
    engine::Layer* welcomePage(UiDelegate* delegate) override { return welcome ? welcome(delegate) : nullptr; }
    engine::Layer* giftBox() override { return gift ? gift() : nullptr; }
    // A hook that is set takes over completely and must remove the box itself; it is called even
    // for a null box. Without one, a null box is ignored.
    void closeGiftBox(engine::Node* box) override {
        if (closeGift) {
            closeGift(box);
        } else if (box) {
            box->removeFromParentAndCleanup(true);
        }
    }

    // Installed for the test's lifetime.
    void install() { Navigator::install(this); }
    // Withdraws only while this object is still the current navigator, so one installed later
    // stays in place. Without this, the registration would point to a destroyed object.
    ~StandInNavigator() override {
        if (Navigator::installed() && &Navigator::current() == this) Navigator::install(nullptr);
    }
};
