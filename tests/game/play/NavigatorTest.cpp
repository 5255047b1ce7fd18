#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "game/play/StandInNavigator.h"
#include "play/Navigator.h"

namespace {

// A start-up that forgot the navigator must not pass unnoticed: a debug build stops at the
// first screen that asks; a release build says so and every screen it would open is null.
TEST(NavigatorTest, AskingWithNoneInstalledFailsLoudly) {
    Navigator::install(nullptr);
    engine::setLogQuiet(true);
    const unsigned long before = engine::logLineCount();
    EXPECT_DEBUG_DEATH(
        {
            Navigator& nowhere = Navigator::current();
            EXPECT_EQ(nowhere.levelMapScene(), nullptr);
            EXPECT_EQ(nowhere.transitionScene(), nullptr);
            EXPECT_EQ(nowhere.ratingDialog(), nullptr);
            EXPECT_EQ(nowhere.freeCoinsDialog(nullptr), nullptr);
            EXPECT_EQ(nowhere.freeCoinsPopup(), nullptr);
            EXPECT_EQ(nowhere.welcomePage(nullptr), nullptr);
            EXPECT_EQ(nowhere.giftBox(), nullptr);
        },
        "no navigator installed");
    engine::setLogQuiet(false);
#ifdef NDEBUG
    EXPECT_EQ(engine::logLineCount(), before + 1);
#endif
    EXPECT_FALSE(Navigator::installed());
}

TEST(NavigatorTest, TheInstalledOneAnswersUntilItIsRemoved) {
    StandInNavigator stand;
    int asked = 0;
    stand.rating = [&asked]() -> engine::Layer* {
        ++asked;
        return nullptr;
    };
    stand.install();
    EXPECT_TRUE(Navigator::installed());
    Navigator::current().ratingDialog();
    EXPECT_EQ(asked, 1);
    Navigator::install(nullptr);
    EXPECT_FALSE(Navigator::installed());
}

}  // namespace
