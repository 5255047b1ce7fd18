#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Context.h"
#include "engine/platform/UserDefault.h"

namespace {

std::vector<std::string> g_log;

// A process-wide object as the game's accessors make them: first use makes it, the context
// tears it down. Making the second makes the first on the way, as an object's set-up asks
// for the objects it needs.
struct Made {
    explicit Made(std::string n) : name(std::move(n)) {}
    ~Made() { g_log.push_back("gone " + name); }
    std::string name;
};
Made* g_first = nullptr;
Made* g_second = nullptr;

Made* first() {
    if (!g_first) {
        g_first = new Made("first");
        engine::Context::adopt(g_first, [] { delete std::exchange(g_first, nullptr); });
    }
    return g_first;
}

Made* second() {
    if (!g_second) {
        g_second = new Made("second");
        first();
        engine::Context::adopt(g_second, [] { delete std::exchange(g_second, nullptr); });
    }
    return g_second;
}

TEST(ContextTest, TearsDownTheLastMadeFirstThenEmptiesTheCachesAndMakesAfresh) {
    engine::Context::tearDown();
    g_log.clear();
    // Caches stay registered for the whole process, as the engine's do.
    static int cache = 0;
    cache = 3;
    engine::Context::addEmptier(&cache, [] {
        g_log.push_back("cache emptied");
        cache = 0;
    });
    second();
    EXPECT_EQ(engine::Context::liveObjects(), 2);
    engine::Context::tearDown();
    EXPECT_EQ(g_log, (std::vector<std::string>{"gone second", "gone first", "cache emptied"}));
    EXPECT_EQ(cache, 0);
    EXPECT_EQ(g_first, nullptr);
    EXPECT_EQ(engine::Context::liveObjects(), 0);

    // The accessors make fresh objects; one torn down on its own is forgotten at once.
    Made* again = first();
    EXPECT_EQ(again->name, "first");
    engine::Context::destroyAdopted(again);
    EXPECT_EQ(g_first, nullptr);
    EXPECT_EQ(engine::Context::liveObjects(), 0);
    engine::Context::destroyAdopted(nullptr);
    engine::Context::tearDown();
    EXPECT_EQ(g_log.back(), "cache emptied");
}

// The store is one of the objects: after a teardown the next use opens the same file again,
// with what was committed in it.
TEST(ContextTest, TheStoreComesBackFromItsFileAfterATeardown) {
    const std::string path = ::testing::TempDir() + "context_store.db";
    std::remove(path.c_str());
    engine::UserDefault::setStorePath(path);
    engine::UserDefault* before = engine::UserDefault::getInstance();
    before->setIntegerForKey("kept", 7);
    engine::Context::tearDown();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("kept", 0), 7);
    engine::Context::tearDown();
    std::remove(path.c_str());
}

}  // namespace
