#pragma once

namespace engine {
class Node;
}

// Endless, gentle motions for the pages around the game. Every pattern is fixed (no draw
// from the game's random stream), so a run with the same inputs looks the same.
class IdleMotion {
public:
    // Up by `height` and back down, one round trip every `period` seconds, after `delay`.
    static void bob(engine::Node* node, float height, float period, float delay = 0.0f);
    // Grows to `scale` times its size and back, one breath every `period` seconds, after `delay`.
    static void breathe(engine::Node* node, float scale, float period, float delay = 0.0f);
};
