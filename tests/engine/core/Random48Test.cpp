#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/Random48.h"

namespace {

// The C library's generator is the reference: the same seed must give the same draws, so
// a seed replays alike on every platform's library.
TEST(Random48Test, DrawsMatchTheCLibrary) {
    const long seeds[] = {0, 1, 7, 99, 12345, -1, -2147483648L, 2147483647L, 0x123456789ABL};
    for (const long s : seeds) {
        engine::Random48 ours(s);
        srand48(s);
        for (int i = 0; i < 5000; ++i) {
            const long expected = lrand48();
            ASSERT_EQ(ours.next31(), expected) << "seed " << s << " draw " << i;
        }
    }
}

TEST(Random48Test, ReseedingRestartsTheStreamAndDrawsStayIn31Bits) {
    engine::Random48 r(42);
    long first[16];
    for (long& d : first) {
        d = r.next31();
        EXPECT_GE(d, 0);
        EXPECT_LT(d, 1L << 31);
    }
    r.seed(42);
    for (const long d : first) EXPECT_EQ(r.next31(), d);
    // The shared stream is one object for the whole process.
    EXPECT_EQ(&engine::Random48::shared(), &engine::Random48::shared());
}

// Replays and stored hashes were made with the fraction written three ways: the double
// quotient rounded to float, the float draw scaled in float, and the double quotient times
// 100. The one helper must give each bit for bit, the draws that round up to 1 included.
TEST(Random48Test, TheFractionIsEveryOldArithmeticBitForBit) {
    std::vector<long> draws = {0, 1, 2, (1L << 24) - 1, 1L << 24, (1L << 24) + 1, (1L << 25) + 3,
                               (1L << 31) - 65, (1L << 31) - 64, (1L << 31) - 63, (1L << 31) - 1};
    engine::Random48 stream(7);
    for (int i = 0; i < 200000; ++i) draws.push_back(stream.next31());
    for (const long r : draws) {
        const float f = static_cast<float>(engine::Random48::fractionOf(r));
        const float quotient = static_cast<float>(static_cast<double>(r) / 2147483648.0);
        const float scaled = static_cast<float>(r) * 0x1p-31f;
        ASSERT_EQ(std::memcmp(&f, &quotient, sizeof f), 0) << r;
        ASSERT_EQ(std::memcmp(&f, &scaled, sizeof f), 0) << r;
        ASSERT_EQ(static_cast<int>(f * 99.0f), static_cast<int>(scaled * 99.0f)) << r;
        ASSERT_EQ(static_cast<int>(engine::Random48::fractionOf(r) * 100.0),
                  static_cast<int>(static_cast<double>(r) / 2147483648.0 * 100.0))
            << r;
    }
    EXPECT_EQ(static_cast<float>(engine::Random48::fractionOf((1L << 31) - 1)), 1.0f);
    EXPECT_LT(engine::Random48::fractionOf((1L << 31) - 1), 1.0);

    engine::Random48 a(99);
    engine::Random48 b(99);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.nextFraction(), static_cast<float>(b.next31()) * 0x1p-31f);
}

}  // namespace
