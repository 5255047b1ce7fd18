#pragma once

// Hands the makers of the reward screens to the screens that open them but sit below them
// or beside them: the free-coins popup to the platform's reward callback; the welcome page,
// the free-coins dialog and the gift box to the main scene and the level map; the
// free-coins dialog to the props dialog. Call once at start-up, before the first scene.
class RewardScreens {
public:
    static void install();
};
