#include <gtest/gtest.h>

#include "LevelPlay.h"
#include "engine/render/TextureCache.h"
#include "game/play/PlaySandbox.h"

namespace {

// A picture decoded on its first use in play costs that frame a millisecond or more: the
// game screen decodes while it loads everything the level will show, up to the result
// dialog (the jars, every kind's pictures and shards, the aim dots, the flying scores, the
// tutorial's pages).
class PicturePreloadTest : public PlaySandbox, public ::testing::WithParamInterface<int> {};

TEST_P(PicturePreloadTest, PlayToTheResultDecodesNoPicture) {
    levelcheck::LevelPlaythrough play;
    ASSERT_TRUE(play.start(GetParam(), 3));
    const engine::TextureCache* cache = engine::TextureCache::getInstance();
    const unsigned long loaded = cache->getDecodeCount();
    const levelcheck::PlayRun run = play.playToEnd(6000);
    EXPECT_FALSE(run.capped) << "the level must reach its result dialog";
    EXPECT_GT(run.shotsUsed, 0);
    EXPECT_EQ(cache->getDecodeCount(), loaded) << "pictures were decoded in play";
}

// Level 1 opens the tutorial; 2 and 3 play other kinds to a win and a loss.
INSTANTIATE_TEST_SUITE_P(FixtureLevels, PicturePreloadTest, ::testing::Values(1, 2, 3));

}  // namespace
