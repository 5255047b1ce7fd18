#include "frontend/RewardScreens.h"

#include "engine/ui/LayoutPictures.h"
#include "frontend/CoinsFreeLayer.h"
#include "frontend/CommentLayer.h"
#include "frontend/FrontendPages.h"
#include "frontend/MajorScene.h"
#include "frontend/StressingLayer.h"
#include "frontend/TaskLayer.h"
#include "frontend/alohaLayer.h"
#include "frontend/givingLayer.h"
#include "play/EndOfGameScreens.h"
#include "play/PropLayer.h"
#include "platform/PlatformCallbacks.h"

void RewardScreens::install() {
    PlatformCallbacks::setFreeCoinsPopupFactory([]() -> engine::Node* { return CoinsFreeLayer::create(); });
    FrontendPages::setWelcomePageMaker([](UiDelegate* delegate) -> engine::Layer* {
        alohaLayer* page = alohaLayer::create();
        if (page) page->setDelegate(delegate);
        return page;
    });
    FrontendPages::setFreeCoinsDialogMaker([](UiDelegate* delegate) -> engine::Layer* {
        TaskLayer* dialog = TaskLayer::create();
        if (dialog) dialog->setDelegate(delegate);
        return dialog;
    });
    FrontendPages::setGiftBoxMaker([]() -> engine::Layer* { return givingLayer::create(); });
    FrontendPages::setGiftBoxCloser([](engine::Node* node) {
        if (auto* giftBox = dynamic_cast<givingLayer*>(node)) {
            giftBox->closeGiftBox(nullptr);
        } else {
            node->removeFromParentAndCleanup(true);
        }
    });
    PropLayer::setFreeCoinsDialogFactory([]() -> engine::Node* { return TaskLayer::create(); });
    EndOfGameScreens::setRatingDialogMaker([]() -> engine::Layer* { return CommentLayer::create(); });
    EndOfGameScreens::setPreloader([] { engine::ui::LayoutPictures::preload(CommentLayer::kLayoutPath); });
    EndOfGameScreens::setFreeCoinsDialogMaker([]() -> engine::Layer* { return TaskLayer::create(); });
    EndOfGameScreens::setTransitionSceneMaker([] { return StressingLayer::scene(); });
    EndOfGameScreens::setLevelMapSceneMaker([] { return MajorScene::scene(1); });
}
