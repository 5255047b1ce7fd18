/*
 * Answers the play code's requests for screens by forwarding each one to the class that builds it,
 * and keeps no state between calls. Pages that report their closing get their delegate before they
 * are returned, so the caller only has to show them.
 */
#include "frontend/ScreenNavigator.h"

#include "engine/ui/LayoutPictures.h"
#include "frontend/CoinsFreeLayer.h"
#include "frontend/CommentLayer.h"
#include "frontend/MajorScene.h"
#include "frontend/StressingLayer.h"
#include "frontend/TaskLayer.h"
#include "frontend/alohaLayer.h"
#include "frontend/givingLayer.h"
#include "play/PastimeLayer.h"

engine::Scene* ScreenNavigator::levelMapScene() { return MajorScene::scene(MajorScene::kPageLevelMap); }

engine::Scene* ScreenNavigator::transitionScene() { return StressingLayer::scene(); }

engine::Scene* ScreenNavigator::levelScene() { return PastimeLayer::levelScene(); }

engine::Layer* ScreenNavigator::ratingDialog() { return CommentLayer::create(); }

void ScreenNavigator::preloadEndScreens() { engine::ui::LayoutPictures::preload(CommentLayer::kLayoutPath); }

engine::Layer* ScreenNavigator::freeCoinsDialog(UiDelegate* delegate) {
    TaskLayer* dialog = TaskLayer::create();
    // With no delegate the dialog takes itself off its parent once its closing animation has
    // ended.
    if (dialog && delegate) dialog->setDelegate(delegate);
    return dialog;
}

engine::Node* ScreenNavigator::freeCoinsPopup() { return CoinsFreeLayer::create(); }

engine::Layer* ScreenNavigator::welcomePage(UiDelegate* delegate) {
    alohaLayer* page = alohaLayer::create();
    if (page) page->setDelegate(delegate);
    return page;
}

engine::Layer* ScreenNavigator::giftBox() { return givingLayer::create(); }

void ScreenNavigator::closeGiftBox(engine::Node* node) {
    if (!node) return;
    // Only a givingLayer has its own way of closing; a node of another type is simply removed.
    if (auto* box = dynamic_cast<givingLayer*>(node)) {
        box->closeGiftBox(nullptr);
    } else {
        node->removeFromParentAndCleanup(true);
    }
}
