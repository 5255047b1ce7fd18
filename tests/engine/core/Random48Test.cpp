#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
