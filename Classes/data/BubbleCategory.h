#pragma once

#include <cstddef>
#include <iterator>

// What a bubble kind does: column 11 of the kind table. Values outside the table are kept
// as read and behave like a plain bubble without points or sound.
enum class BubbleCategory : int {
    Plain = 0,
    Air = 1,
    Lightning = 2,
    Rock = 3,
    BlackHole = 4,
    // No kind uses it; it stays in its cell like the specials.
    Unnamed5 = 5,
    Gem = 6,
};

// The sound a bubble of the category plays when its removal starts.
enum class RemovalSound { None, Pop, Spark, Rock, Blast, GemBreak };

struct BubbleTraits {
    // Its name in the level checker's reports; null for a category without one.
    const char* name;
    int removalPoints;
    RemovalSound sound;
    // Cut off from the top row it is removed where it hangs instead of dropping.
    bool staysWhenUnanchored;
    // Its six neighbour cells count as taken (aim line, level checker).
    bool coversNeighbours;
    bool shotsPassThrough;
};

inline constexpr BubbleTraits kBubbleTraits[] = {
    // name, points, sound, stays, covers, passed through
    {"plain", 5, RemovalSound::Pop, false, false, false},
    {"air", 20, RemovalSound::Pop, true, false, true},
    {"lightning", 0, RemovalSound::Spark, false, false, false},
    {"rock", 0, RemovalSound::Rock, true, false, false},
    {"blackhole", 300, RemovalSound::Blast, true, false, false},
    {nullptr, 0, RemovalSound::None, true, false, false},
    {"gem", 0, RemovalSound::GemBreak, true, true, false},
};
inline constexpr BubbleTraits kUnknownCategoryTraits = {nullptr, 0, RemovalSound::None, false, false, false};

constexpr const BubbleTraits& traitsOf(BubbleCategory category) {
    const auto index = static_cast<std::size_t>(static_cast<int>(category));
    return static_cast<int>(category) >= 0 && index < std::size(kBubbleTraits) ? kBubbleTraits[index]
                                                                              : kUnknownCategoryTraits;
}

constexpr int categoryNumber(BubbleCategory category) { return static_cast<int>(category); }
