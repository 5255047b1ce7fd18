#pragma once

#include <cstdint>
#include <string>

// A fingerprint of the running game, bit for bit, for replays: the board (every bubble's cell
// and kind, every body's position and velocity, the shots fired and the score), the running
// scene's node tree (each node's tag, order, place, rotation, scale, opacity and visibility)
// and the store's values. Two runs that play the same hold the same parts; a part that
// differs says where they split, and the counts beside them say what a reader can check.
struct StateHash {
    uint64_t board = 0;
    uint64_t tree = 0;
    uint64_t store = 0;
    int score = 0;
    int shots = 0;
    int bubbles = 0;
    int bodies = 0;
    int nodes = 0;

    static StateHash ofRunningGame();
    uint64_t combined() const;
    // "COMBINED board B tree T store S" (16 hex digits each), then
    // "score N shots N bubbles N bodies N nodes N".
    std::string text() const;
    static std::string hex(uint64_t value);
};
