#pragma once

// The tags by which screens, layers and dialogs find one another under the running scene
// (the engine's child-by-tag lookup). This is the one list: classes that set or look up a
// screen's tag name it from here.
struct ScreenTags {
    // The game scene's layer, and the game screen below it.
    static constexpr int kGameScene = 41;
    static constexpr int kGameScreen = 39;
    static constexpr int kMainScene = 42;
    static constexpr int kLevelMap = 40;
    static constexpr int kTaskLayer = 35;
    // A child of the main scene layer: the loading picture.
    static constexpr int kLoadingBackground = 2233;
    // On the game screen: the result dialog, and the one slot that either the revive dialog
    // or the rating dialog takes (never both: the revive offer opens one of the two).
    static constexpr int kResultDialog = 7777;
    static constexpr int kReviveDialog = 81111;
    static constexpr int kRatingDialog = kReviveDialog;
    // The free-coins dialog opened over the revive dialog.
    static constexpr int kFreeCoinsOverRevive = 1111;
    static constexpr int kTutorial = 888999;
    // The gift box on the running scene, and its gift.
    static constexpr int kGiftBox = 5001;
    static constexpr int kGiftBoxGift = 888;
    // The props dialog's layout layer.
    static constexpr int kPropsLayout = 555;
    // Level n's button on the level map is this plus n.
    static constexpr int kLevelButtonBase = 6000;
};

namespace screen_tags_check {
constexpr int kAll[] = {
    ScreenTags::kGameScene,    ScreenTags::kGameScreen,   ScreenTags::kMainScene,
    ScreenTags::kLevelMap,     ScreenTags::kTaskLayer,    ScreenTags::kLoadingBackground,
    ScreenTags::kResultDialog, ScreenTags::kReviveDialog, ScreenTags::kFreeCoinsOverRevive,
    ScreenTags::kTutorial,     ScreenTags::kGiftBox,      ScreenTags::kGiftBoxGift,
    ScreenTags::kPropsLayout};
constexpr bool allDistinct() {
    for (int i = 0; i < static_cast<int>(sizeof kAll / sizeof kAll[0]); ++i)
        for (int j = 0; j < i; ++j)
            if (kAll[i] == kAll[j]) return false;
    return true;
}
}  // namespace screen_tags_check

// A lookup by tag must find the one screen it means; the revive and rating dialogs share
// theirs on purpose.
static_assert(screen_tags_check::allDistinct());
static_assert(ScreenTags::kRatingDialog == ScreenTags::kReviveDialog);
