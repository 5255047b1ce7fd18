#pragma once

// Hands down at start-up what the screens below the front end open and what answers the
// platform: the front end's navigator (level map, transition, rating, free-coins dialog and
// popup, welcome page, gift box) and the crediting of purchases and rewards. Call before the
// first scene; calling again is harmless.
class RewardScreens {
public:
    static void install();
    // Installs each of the two only where none is yet (the start-up of an Android run).
    static void installMissing();
    // Tests and shutdown: the screens open nothing and the platform holds its purchases.
    static void uninstall();
};
