#pragma once

#include <functional>

class UiDelegate;

namespace engine {
class Layer;
class Node;
}  // namespace engine

// Makers of the pages that the main scene and the level map open but do not own: the welcome
// page (`alohaLayer`), the free-coins dialog (`TaskLayer`) and the gift box (`givingLayer`).
// Their classes install the makers (or the program does); without one nothing is opened.
class FrontendPages {
public:
    // Makes the page with `delegate` set as its UiDelegate.
    using PageMaker = std::function<engine::Layer*(UiDelegate* delegate)>;
    using GiftBoxMaker = std::function<engine::Layer*()>;
    // `givingLayer::closeGiftBox` of the gift box node.
    using GiftBoxCloser = std::function<void(engine::Node* giftBox)>;

    static void setWelcomePageMaker(PageMaker maker);
    static void setFreeCoinsDialogMaker(PageMaker maker);
    static void setGiftBoxMaker(GiftBoxMaker maker);
    static void setGiftBoxCloser(GiftBoxCloser closer);

    // Null when no maker is installed or the maker fails.
    static engine::Layer* makeWelcomePage(UiDelegate* delegate);
    static engine::Layer* makeFreeCoinsDialog(UiDelegate* delegate);
    static engine::Layer* makeGiftBox();
    // Without a closer the gift box is simply removed from its parent.
    static void closeGiftBox(engine::Node* giftBox);
};
