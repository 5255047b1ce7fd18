#pragma once

#include <cstdint>

namespace engine {

// The 48-bit linear congruential generator of POSIX srand48/lrand48, bit for bit, so a seed
// gives the same run on every C library (emscripten's and Android's included).
class Random48 {
public:
    Random48() { seed(0); }
    explicit Random48(long s) { seed(s); }

    // As srand48: the seed's low 32 bits become the high 32 bits of the state.
    void seed(long s) { state_ = ((static_cast<uint64_t>(s) & 0xFFFFFFFFu) << 16) | 0x330Eu; }

    // As lrand48: the state's top 31 bits, in [0, 2^31).
    long next31() {
        state_ = (kMultiplier * state_ + kIncrement) & kMask;
        return static_cast<long>(state_ >> 17);
    }

    // A 31-bit draw as a fraction of 2^31, exact in double precision: [0, 1).
    static constexpr double fractionOf(long draw) { return static_cast<double>(draw) * 0x1p-31; }
    // The next draw as that fraction rounded to single precision, the game's one random
    // fraction; the largest draws (from 2^31 - 64) round up to 1.
    float nextFraction() { return static_cast<float>(fractionOf(next31())); }

    uint64_t state() const { return state_; }

    // The game's one stream, seeded at start-up.
    static Random48& shared();

private:
    static constexpr uint64_t kMultiplier = 0x5DEECE66Dull;
    static constexpr uint64_t kIncrement = 0xBull;
    static constexpr uint64_t kMask = (1ull << 48) - 1;
    uint64_t state_ = 0;
};

}  // namespace engine
