#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Context.h"

namespace {

// Each test starts from a fresh context, as it would in a process of its own: whatever the
// last one left running, made or cached goes before the next begins.
class FreshContext : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::Context::tearDown(); }
};

}  // namespace

int main(int argc, char** argv) {
    // Tests never need a window or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshContext);
    return RUN_ALL_TESTS();
}
