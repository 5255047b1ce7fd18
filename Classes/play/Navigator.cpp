#include "play/Navigator.h"

#include <cassert>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace {

// What a release build falls back to when start-up forgot the navigator.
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
    void closeGiftBox(engine::Node* giftBox) override {
        if (giftBox) giftBox->removeFromParentAndCleanup(true);
    }
};

Navigator*& slot() {
    static Navigator* navigator = nullptr;
    return navigator;
}

}  // namespace

void Navigator::install(Navigator* navigator) { slot() = navigator; }

bool Navigator::installed() { return slot() != nullptr; }

Navigator& Navigator::current() {
    if (slot()) return *slot();
    engine::logLine("NAVIGATOR", "a screen asked to open another, but no navigator was installed at start-up");
    assert(!"no navigator installed at start-up");
    return nowhere();
}

Navigator& Navigator::nowhere() {
    static NowhereNavigator stays;
    return stays;
}
