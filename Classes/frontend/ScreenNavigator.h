#pragma once

#include "play/Navigator.h"

// The navigator of the real game: every screen it opens is the front end's own.
class ScreenNavigator : public Navigator {
public:
    engine::Scene* levelMapScene() override;
    engine::Scene* transitionScene() override;
    engine::Scene* levelScene() override;
    engine::Layer* ratingDialog() override;
    void preloadEndScreens() override;
    engine::Layer* freeCoinsDialog(UiDelegate* delegate) override;
    engine::Node* freeCoinsPopup() override;
    engine::Layer* welcomePage(UiDelegate* delegate) override;
    engine::Layer* giftBox() override;
    void closeGiftBox(engine::Node* giftBox) override;
};
