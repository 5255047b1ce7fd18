/*
 * Drives the calls that the platform makes into the game, finished purchases and earned rewards,
 * together with the desktop bridge that imitates them. The calls only queue their work; it runs in
 * director()->mainLoop, so a test makes a call, steps a frame and then looks at gold, popups or
 * revives. A purchase is kept when no receiver is installed or the queue is full, while a reward
 * that nothing can answer is dropped. Receiver, navigator, reward amount and fake reward setting
 * are static state, so the fixture sets or resets them around each test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "frontend/PlatformRewards.h"
#include "game/play/StandInNavigator.h"
#include "game/state/StateSandbox.h"
#include "platform/OpJni.h"
#include "platform/PlatformCallbacks.h"
#include "platform/RewardReceiver.h"

namespace {

// Stands in for the game screen.
class FakeGameScreen : public engine::Node, public RewardReceiver {
public:
    // Counts the calls, so that a second revive is noticed as well as an absent one.
    void lateGameResurrection() override { ++revives; }
    int revives = 0;
};

// Stands in for the free-coins popup: credits the reward when it enters, as the real one does.
class FakeCoinsPopup : public engine::Node {
public:
    // The amount is read at the moment the popup enters the scene, so _coinsReward must be set
    // before the popup is added. With a reward of 25, the starting 150 becomes 175.
    void onEnter() override {
        engine::Node::onEnter();
        GlobalData::sharedGlobalData()->SetUserGold(GlobalData::sharedGlobalData()->GetUserGold() + OpJni::_coinsReward);
    }
};

class PlatformCallbacksTest : public StateSandbox {
protected:
    void SetUp() override {
        StateSandbox::SetUp();
        for (const char* file : {"UI/ui_cfg.json", "config_CSV/Point.csv", "voice/voice.json"}) assets.copyFixture(file);
        assets.write("Level/Level_1.json", "{}");
        // Creates the shared state now, once the sandbox files are in place, instead of at some
        // point inside a test.
        GlobalData::sharedGlobalData();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        // A static that keeps the amount of the previous test; the test for rewards below one coin
        // relies on finding 0 here.
        OpJni::_coinsReward = 0;
        // Counts the popups asked for, so a test can prove that none was made. The popup gives up
        // its own reference with autorelease, which leaves the scene it is added to as its owner.
        navigator.popup = [this]() -> engine::Node* {
            ++popupsMade;
            auto* popup = new FakeCoinsPopup();
            popup->autorelease();
            return popup;
        };
        navigator.install();
        // Comes last because installing a receiver also hands on held purchases, which need the
        // state and the scene to be there.
        PlatformCallbacks::setReceiver(&rewards);
    }
    void TearDown() override {
        // Receiver and navigator are members of this fixture while the static side keeps pointers
        // to them, so both are taken out before the members are destroyed.
        PlatformCallbacks::setReceiver(nullptr);
        Navigator::install(nullptr);
        director()->end();
        // A negative amount means not configured, so the store key decides again. Leaving 0 here
        // would keep rewards switched off for later tests.
        DesktopPlatformBridge::configureFakeRewards(-1);
        // The observers capture local variables of the test by reference, so none may remain for a
        // later message to reach.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        StateSandbox::TearDown();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }

    // Builds the two levels that the revive looks through: a layer with its tag in the scene, and
    // the screen with its own tag inside that layer.
    FakeGameScreen* addGameScreen() {
        engine::Node* layer = engine::Node::create();
        scene->addChild(layer, 0, PlatformCallbacks::kGameSceneLayerTag);
        auto* screen = new FakeGameScreen();
        screen->autorelease();
        layer->addChild(screen, 0, PlatformCallbacks::kGameScreenTag);
        return screen;
    }
    // Returns null when no popup is in the scene, so callers must check before they use the
    // result.
    engine::Node* popup() const {
        for (engine::Node* child : scene->getChildren())
            if (dynamic_cast<FakeCoinsPopup*>(child)) return child;
        return nullptr;
    }

    AssetSandbox assets;
    StandInNavigator navigator;
    PlatformRewards rewards;
    engine::Scene* scene = nullptr;
    int popupsMade = 0;
};

TEST_F(PlatformCallbacksTest, PurchaseFromAnotherThreadIsCreditedOnTheNextFrameOnTheMainThread) {
    std::thread::id postedOn;
    engine::NotificationCenter::getInstance()->addObserver(
        this, "shop_499_msg", [&](engine::Ref*) { postedOn = std::this_thread::get_id(); });
    std::thread java([] { PlatformCallbacks::paySucc("quillfern.coins2"); });
    // Joining before the checks makes the order certain: whatever the other thread wrote is
    // visible here, and no frame has run yet.
    java.join();
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 150) << "nothing happens on the calling thread";
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(GlobalData::kPendingCreditsKey), "quillfern.coins2;")
        << "but the purchase is in the store before the call returns";
    director()->mainLoop(1.0f / 60);
    // This product is worth 600 coins: 150 + 600 = 750. The record in the store goes away in the
    // same frame, so a restart would not pay it again.
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 750);
    EXPECT_EQ(postedOn, std::this_thread::get_id());
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey(GlobalData::kPendingCreditsKey));
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 750) << "credited once";
}

TEST_F(PlatformCallbacksTest, PurchaseBeforeAnyReceiverIsHeldAndCreditedOnceOneIsInstalled) {
    PlatformCallbacks::setReceiver(nullptr);
    engine::setLogQuiet(true);
    std::thread java([] { PlatformCallbacks::paySucc("quillfern.coins2"); });
    java.join();
    // Unlike the purchase, this is not held, so no popup may appear even after a receiver is
    // installed below.
    PlatformCallbacks::coinsReward(25);
    director()->mainLoop(1.0f / 60);
    engine::setLogQuiet(false);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 150);
    EXPECT_EQ(popupsMade, 0) << "a reward with nothing to answer it is dropped";
    PlatformCallbacks::setReceiver(&rewards);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(GlobalData::kPendingCreditsKey), "quillfern.coins2;")
        << "recorded as soon as a receiver is there";
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 750);
    // Installing the same receiver again must find nothing held, otherwise the 600 coins would be
    // paid a second time.
    PlatformCallbacks::setReceiver(&rewards);
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 750) << "held purchases are handed on once";

    // A flood before any receiver holds a bounded number.
    PlatformCallbacks::setReceiver(nullptr);
    engine::setLogQuiet(true);
    // Lines are counted even while the log is quiet, which lets the test check the messages
    // without printing them.
    const unsigned long logged = engine::logLineCount();
    for (size_t i = 0; i < PlatformCallbacks::kMaxHeldPurchases + 3; ++i) PlatformCallbacks::paySucc("quillfern.coins1");
    EXPECT_EQ(engine::logLineCount(), logged + PlatformCallbacks::kMaxHeldPurchases + 3) << "each one said";
    engine::setLogQuiet(false);
    PlatformCallbacks::setReceiver(&rewards);
    director()->mainLoop(1.0f / 60);
    // Each of these purchases is worth 100 coins. The sum is set by how many credits the pending
    // store accepts, not by how many calls were made.
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 750 + 100 * GlobalData::kMaxPendingCredits);
}

TEST_F(PlatformCallbacksTest, MainThreadQueueIsBoundedAndDropsPastTheBound) {
    int ran = 0;
    engine::setLogQuiet(true);
    const unsigned long logged = engine::logLineCount();
    size_t accepted = 0;
    // Offers 50 calls more than fit. runOnMainThread returns false for a dropped one, so accepted
    // ends at the limit, and the whole burst costs one log line.
    for (size_t i = 0; i < engine::Director::kMainThreadQueueLimit + 50; ++i)
        accepted += director()->runOnMainThread([&ran] { ++ran; }) ? 1 : 0;
    EXPECT_EQ(engine::logLineCount(), logged + 1) << "one line for the burst";
    engine::setLogQuiet(false);
    EXPECT_EQ(accepted, engine::Director::kMainThreadQueueLimit);
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(ran, static_cast<int>(engine::Director::kMainThreadQueueLimit));
    EXPECT_TRUE(director()->runOnMainThread([&ran] { ++ran; })) << "room again after the frame";
    // Runs the call queued just above, so the queue is empty before it is filled again.
    director()->mainLoop(1.0f / 60);

    // A purchase whose crediting call is dropped is still in the store, for the next start.
    engine::setLogQuiet(true);
    // Fills the queue to the last place, so the crediting call of the next purchase is refused
    // while its record is still written to the store.
    for (size_t i = 0; i < engine::Director::kMainThreadQueueLimit; ++i) director()->runOnMainThread([] {});
    PlatformCallbacks::paySucc("quillfern.coins1");
    engine::setLogQuiet(false);
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 150);
    // The restart pays the recorded purchase: 150 + 100 = 250.
    restartProgram();
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 250);
}

TEST_F(PlatformCallbacksTest, QueuedCallbacksRunInArrivalOrder) {
    PlatformCallbacks::paySucc("quillfern.coins1");
    PlatformCallbacks::paySucc("quillfern.coins3");
    std::vector<std::string> order;
    // The name is captured by value because the loop variable is gone when the message arrives.
    // The list is captured by reference and lives until after the frame.
    for (const char* name : {"shop_099_msg", "shop_999_msg"})
        engine::NotificationCenter::getInstance()->addObserver(this, name, [&, name](engine::Ref*) { order.push_back(name); });
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"shop_099_msg", "shop_999_msg"}));
}

TEST_F(PlatformCallbacksTest, RewardOpensThePopupAtZ10000AndKeepsTheAmount) {
    PlatformCallbacks::coinsReward(25);
    EXPECT_EQ(popupsMade, 0);
    director()->mainLoop(1.0f / 60);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getLocalZOrder(), PlatformCallbacks::kPopupZOrder);
    EXPECT_EQ(OpJni::_coinsReward, 25);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 175);
}

TEST_F(PlatformCallbacksTest, RewardBelowOneCoinOpensNoPopup) {
    // Neither amount may reach _coinsReward, so the check for 0 below shows that they are refused
    // before being stored.
    for (int amount : {0, -5}) PlatformCallbacks::coinsReward(amount);
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(popupsMade, 0);
    EXPECT_EQ(OpJni::_coinsReward, 0);
}

TEST_F(PlatformCallbacksTest, PendingVideoReviveRevivesTheGameScreenAndClearsTheFlag) {
    FakeGameScreen* screen = addGameScreen();
    // While this flag is set, a reward goes to the game screen as a revive and the amount of 25 is
    // not paid out.
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);
    PlatformCallbacks::coinsReward(25);
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(screen->revives, 1);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    EXPECT_EQ(popupsMade, 0) << "a revive is not a coin reward";
}

TEST_F(PlatformCallbacksTest, PendingReviveWithoutAGameScreenDoesNothing) {
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);
    // The layer is there but holds no screen. The flag then stays set and the reward does not turn
    // into coins instead.
    scene->addChild(engine::Node::create(), 0, PlatformCallbacks::kGameSceneLayerTag);
    PlatformCallbacks::coinsReward(25);
    director()->mainLoop(1.0f / 60);
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    EXPECT_EQ(popupsMade, 0);
}

TEST_F(PlatformCallbacksTest, DesktopFakeRewardPaysHalfASecondAfterTheVideo) {
    DesktopPlatformBridge::configureFakeRewards(30);
    EXPECT_TRUE(OpJni::callIsVideoReady());
    OpJni::callVideoPlay();
    // 20 frames of 0.02 s make 0.4 s, short of the half second. The ten frames after that bring it
    // to 0.6 s, and the last 60 show that the reward does not repeat.
    for (int frame = 0; frame < 20; ++frame) director()->mainLoop(0.02f);
    EXPECT_EQ(popupsMade, 0) << "0.4 s in";
    for (int frame = 0; frame < 10; ++frame) director()->mainLoop(0.02f);
    EXPECT_EQ(popupsMade, 1);
    EXPECT_EQ(OpJni::_coinsReward, 30);
    for (int frame = 0; frame < 60; ++frame) director()->mainLoop(0.02f);
    EXPECT_EQ(popupsMade, 1) << "one video, one reward";
}

TEST_F(PlatformCallbacksTest, DesktopFakeRewardRevivesWhenAReviveIsPending) {
    FakeGameScreen* screen = addGameScreen();
    // The second argument shortens the delay to 0.1 s, so the 0.2 s of frames below are enough.
    DesktopPlatformBridge::configureFakeRewards(30, 0.1f);
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);
    OpJni::callVideoPlay();
    for (int frame = 0; frame < 10; ++frame) director()->mainLoop(0.02f);
    EXPECT_EQ(screen->revives, 1);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
}

TEST_F(PlatformCallbacksTest, DesktopRewardsComeFromTheStoreKeyUnlessConfigured) {
    EXPECT_FALSE(OpJni::callIsVideoReady());
    engine::UserDefault::getInstance()->setIntegerForKey(DesktopPlatformBridge::kRewardKey, 40);
    EXPECT_EQ(DesktopPlatformBridge::fakeRewardAmount(), 40);
    EXPECT_TRUE(OpJni::callIsVideoReady());
    // An amount of 0 counts as configured and hides the 40 in the store. The 1.2 s of frames below
    // outlast the usual delay, so a late reward would be seen.
    DesktopPlatformBridge::configureFakeRewards(0);
    EXPECT_FALSE(OpJni::callIsVideoReady()) << "configured off wins over the key";
    OpJni::callVideoPlay();
    for (int frame = 0; frame < 60; ++frame) director()->mainLoop(0.02f);
    EXPECT_EQ(popupsMade, 0);
}

TEST_F(PlatformCallbacksTest, DesktopHasNoAdsOffersOrStore) {
    EXPECT_FALSE(OpJni::isNativeAdsAvailable());
    EXPECT_FALSE(OpJni::hasOffer());
    EXPECT_FALSE(OpJni::hasIcon());
    EXPECT_FALSE(OpJni::callOnBackPressed());
    EXPECT_EQ(OpJni::callShowInterstitial("PAGE_MIAN"), 0);
    // Takes the same queued path as a purchase from the platform, so it also needs a frame before
    // 150 becomes 250.
    DesktopPlatformBridge::simulatePurchase("quillfern.coins1");
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 250);
}

TEST_F(PlatformCallbacksTest, AnalyticsWritesOneLinePerEventWithTheKeyFromOnePlace) {
    // Pins only the form of the key, 24 lowercase hexadecimal digits, so the key can be exchanged
    // without touching this test.
    EXPECT_EQ(std::string(umeng::MobClickCpp::kAppKey).size(), 24u);
    EXPECT_EQ(std::string(umeng::MobClickCpp::kAppKey).find_first_not_of("0123456789abcdef"), std::string::npos);
    // Removes lines already written during setup, since the comparison below is with the complete
    // log.
    std::filesystem::remove(folder.file("analytics.log"));
    umeng::MobClickCpp::doNotCallItFromYourCode(umeng::MobClickCpp::kAppKey, umeng::MobClickCpp::kChannel);
    umeng::MobClickCpp::startLevel("01");
    umeng::MobClickCpp::finishLevel("7");
    umeng::MobClickCpp::failLevel("8");
    umeng::MobClickCpp::applicationDidEnterBackground();
    umeng::MobClickCpp::applicationWillEnterForeground();
    OpJni::onEvent("into_level", "level_id", 7);
    // A line break in an event name becomes a space, which keeps one event on one line. The null
    // key leaves an empty field, hence the two spaces before the 1 in the expected line.
    OpJni::onEvent("odd\nid", nullptr, 1);
    EXPECT_EQ(analyticsLines(),
              (std::vector<std::string>{std::string("start ") + umeng::MobClickCpp::kAppKey + " google",
                                        "startLevel 01", "finishLevel 7", "failLevel 8", "background", "foreground",
                                        "event into_level level_id 7", "event odd id  1"}));
}

}  // namespace
