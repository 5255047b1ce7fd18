/*
 * Keeps one replaceable set of callbacks, so that pages can be opened and the gift box closed
 * without including their classes. A setter overwrites the stored function, and the make functions
 * call it or return null while it is empty.
 */
#include "frontend/FrontendPages.h"

#include "engine/scene/Layer.h"

namespace {

struct Makers {
    FrontendPages::PageMaker welcomePage;
    FrontendPages::PageMaker freeCoinsDialog;
    FrontendPages::GiftBoxMaker giftBox;
    FrontendPages::GiftBoxCloser giftBoxCloser;
};

// A static inside the function is built on first use, so a maker can be installed even from
// another file's static initialiser, whatever order those run in.
Makers& makers() {
    static Makers all;
    return all;
}

}  // namespace

void FrontendPages::setWelcomePageMaker(PageMaker maker) { makers().welcomePage = std::move(maker); }

void FrontendPages::setFreeCoinsDialogMaker(PageMaker maker) { makers().freeCoinsDialog = std::move(maker); }

void FrontendPages::setGiftBoxMaker(GiftBoxMaker maker) { makers().giftBox = std::move(maker); }

void FrontendPages::setGiftBoxCloser(GiftBoxCloser closer) { makers().giftBoxCloser = std::move(closer); }

engine::Layer* FrontendPages::makeWelcomePage(UiDelegate* delegate) {
    return makers().welcomePage ? makers().welcomePage(delegate) : nullptr;
}

engine::Layer* FrontendPages::makeFreeCoinsDialog(UiDelegate* delegate) {
    return makers().freeCoinsDialog ? makers().freeCoinsDialog(delegate) : nullptr;
}

engine::Layer* FrontendPages::makeGiftBox() { return makers().giftBox ? makers().giftBox() : nullptr; }

void FrontendPages::closeGiftBox(engine::Node* giftBox) {
    if (!giftBox) return;
    if (makers().giftBoxCloser) {
        makers().giftBoxCloser(giftBox);
    } else {
        giftBox->removeFromParentAndCleanup(true);
    }
}
