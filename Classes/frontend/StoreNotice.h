#pragma once

namespace engine {
class Node;
}

// Tells the player on screen when progress could not be saved (another copy of the game held
// the store past the wait, a full disk, a read-only save file): every frame it takes the
// store's failure flag and, when set, puts a notice with the store's reason on the running
// scene for a few seconds.
class StoreNotice {
public:
    static constexpr int kTag = 7702;
    static constexpr int kZOrder = 20000;
    static constexpr float kShowSeconds = 4.0f;
    static constexpr const char* kText = "Progress cannot be saved this time";
    // The band's two labels: kText, and the reason under it.
    static constexpr int kTextTag = 1;
    static constexpr int kReasonTag = 2;

    // Checks every frame from now on; calling it again changes nothing.
    static void install();
    static void uninstall();
    // The frame's check; true when it put a notice up.
    static bool check();
    // The notice on the running scene, or null.
    static engine::Node* shown();
};
