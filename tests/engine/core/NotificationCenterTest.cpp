/*
 * Posts notifications through the process-wide centre and compares a shared log with the
 * deliveries expected. The addresses of three ints stand as observers, and callbacks append a tag
 * to the log, so one vector comparison checks both who was called and in which order. Because
 * getInstance() hands the tests one common centre, teardown has to take out whatever was
 * registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/NotificationCenter.h"

using namespace engine;

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter* nc = NotificationCenter::getInstance();
    int a = 0, b = 0, c = 0;  // observer identities
    std::vector<std::string> log;
    void TearDown() override {
        // The callbacks capture the log and test locals by reference while the centre lives on, so
        // a leftover registration would dangle and could fire in a later test.
        nc->removeAllObservers(&a);
        nc->removeAllObservers(&b);
        nc->removeAllObservers(&c);
    }
};

TEST_F(NotificationCenterTest, OneRegistrationPerObserverAndName) {
    nc->addObserver(&a, "shop_099_msg", [&](Ref*) { log.push_back("a1"); });
    // Same observer and name as before: the first callback stays and this one is ignored, hence a1
    // and no a2.
    nc->addObserver(&a, "shop_099_msg", [&](Ref*) { log.push_back("a2"); });
    nc->addObserver(&b, "shop_099_msg", [&](Ref*) { log.push_back("b"); });
    nc->postNotification("shop_099_msg");
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b"}));
}

TEST_F(NotificationCenterTest, ObjectIsPassedThrough) {
    Ref* seen = nullptr;
    auto* marker = reinterpret_cast<Ref*>(2);
    nc->addObserver(&a, "shop_close_msg", [&](Ref* o) { seen = o; });
    nc->postNotification("shop_close_msg", marker);
    EXPECT_EQ(seen, marker);
}

TEST_F(NotificationCenterTest, RemovalDuringDeliveryIsSafe) {
    // a removes itself, then b; c added during the post is not called in it.
    nc->addObserver(&a, "free_coins_close_msg", [&](Ref*) {
        log.push_back("a");
        nc->removeObserver(&a, "free_coins_close_msg");
        nc->removeAllObservers(&b);
        nc->addObserver(&c, "free_coins_close_msg", [&](Ref*) { log.push_back("c"); });
    });
    nc->addObserver(&b, "free_coins_close_msg", [&](Ref*) { log.push_back("b"); });
    nc->postNotification("free_coins_close_msg");
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    log.clear();
    nc->postNotification("free_coins_close_msg");
    EXPECT_EQ(log, (std::vector<std::string>{"c"}));
}

TEST_F(NotificationCenterTest, RemoveAllCountsAndLeavesOthers) {
    for (const char* name : {"n1", "n2", "n3"}) nc->addObserver(&a, name, [&](Ref*) { log.push_back("a"); });
    nc->addObserver(&b, "n1", [&](Ref*) { log.push_back("b"); });
    // The result counts registrations across names: n1, n2 and n3 give 3.
    EXPECT_EQ(nc->removeAllObservers(&a), 3);
    nc->postNotification("n1");
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}
