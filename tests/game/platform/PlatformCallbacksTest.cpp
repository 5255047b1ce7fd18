#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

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
#include "state/PendingCredits.h"

namespace {

// Stands in for the game screen.
class FakeGameScreen : public engine::Node, public RewardReceiver {
public:
    // Counts the calls, so that a second revive is noticed as well as an absent one.
    void lateGameResurrection() override { ++revives; }
    int revives = 0;
};

// Stands in for the free-coins popup, which shows coins already credited.
class FakeCoinsPopup : public engine::Node {};

std::string stored(const char* key) { return engine::UserDefault::getInstance()->getStringForKey(key, ""); }

// Another connection holds the store's write lock: every write of the game waits the busy
// timeout and fails, as on a full disk, while reads go on.
class StoreRefusingWrites {
public:
    StoreRefusingWrites() {
        sqlite3_open(engine::UserDefault::getStorePath().c_str(), &m_db);
        m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~StoreRefusingWrites() { release(); }
    bool held() const { return m_held; }
    void release() {
        if (m_db) sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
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
    java.join();
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 150) << "nothing happens on the calling thread";
    EXPECT_EQ(stored("PENDING_PACK_2"), "1") << "but the purchase is in the store before the call returns";
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 750);
    EXPECT_EQ(postedOn, std::this_thread::get_id());
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("PENDING_PACK_2"));
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 750) << "credited once";
}

TEST_F(PlatformCallbacksTest, CallsBeforeAnyReceiverAreHeldAsCountsAndCreditedOnceOneIsInstalled) {
    PlatformCallbacks::setReceiver(nullptr);
    engine::setLogQuiet(true);
    std::thread java([] {
        for (int i = 0; i < 100; ++i) PlatformCallbacks::paySucc("quillfern.coins1");
        PlatformCallbacks::paySucc("quillfern.coins2");
    });
    java.join();
    PlatformCallbacks::coinsReward(25);
    director()->mainLoop(1.0f / 60);
    engine::setLogQuiet(false);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 150);
    EXPECT_EQ(popupsMade, 0);
    PlatformCallbacks::setReceiver(&rewards);
    EXPECT_EQ(stored("PENDING_PACK_1"), "100") << "recorded as soon as a receiver is there";
    EXPECT_EQ(stored("PENDING_REWARD_COINS"), "25");
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 150 + 100 * 100 + 600 + 25) << "no purchase dropped";
    EXPECT_EQ(popupsMade, 1);
    PlatformCallbacks::setReceiver(&rewards);
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 150 + 100 * 100 + 600 + 25) << "held calls are handed on once";
}

// Ids the store does not sell take no room and no time, before a receiver and after it; the
// first few each get a line, the rest are only counted.
TEST_F(PlatformCallbacksTest, UnknownProductsAreRefusedWithOneLineAndNeverCounted) {
    const std::string huge(1 << 20, 'q');
    const std::vector<std::string> refused = {"%s%s%n%x", "../../..", "quillfern.coins6", "quillfern.coins1 ", "",
                                              huge, std::string("quillfern.coins1\0x", 18)};
    size_t refusedSoFar = 0;
    for (bool installed : {false, true}) {
        PlatformCallbacks::setReceiver(installed ? &rewards : nullptr);
        engine::setLogQuiet(true);
        const unsigned long logged = engine::logLineCount();
        for (const std::string& id : refused) PlatformCallbacks::paySucc(id);
        const size_t shown = std::min<size_t>(refusedSoFar + refused.size(), PlatformCallbacks::kRefusedIdLines) -
                             std::min<size_t>(refusedSoFar, PlatformCallbacks::kRefusedIdLines);
        refusedSoFar += refused.size();
        EXPECT_EQ(engine::logLineCount(), logged + shown) << "one line each, for the first few";
        engine::setLogQuiet(false);
        PlatformCallbacks::paySucc("quillfern.coins1");
        PlatformCallbacks::setReceiver(&rewards);
        director()->mainLoop(1.0f / 60);
    }
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 150 + 2 * 100);
    for (const auto& [key, value] : engine::UserDefault::getInstance()->entries())
        EXPECT_NE(key.rfind("PENDING_", 0), 0u) << key << " left behind";
}

// A flood of refused ids from several threads writes a handful of lines, and the purchases
// among them are every one credited.
TEST_F(PlatformCallbacksTest, AFloodOfRefusedIdsWritesAFewLinesAndLosesNoPurchase) {
    engine::setLogQuiet(true);
    const unsigned long logged = engine::logLineCount();
    std::vector<std::thread> java;
    for (int t = 0; t < 4; ++t)
        java.emplace_back([t] {
            for (int i = 0; i < 4000; ++i) {
                PlatformCallbacks::paySucc(i % 2 ? "%n%n%n" : "quillfern.coins" + std::to_string(6 + t));
                if (i % 40 == 0) PlatformCallbacks::paySucc("quillfern.coins1");
            }
        });
    for (std::thread& thread : java) thread.join();
    EXPECT_EQ(engine::logLineCount(), logged + PlatformCallbacks::kRefusedIdLines) << "16,000 refused ids";
    director()->mainLoop(1.0f / 60);
    engine::setLogQuiet(false);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 150 + 4 * 100 * 100);
}

TEST_F(PlatformCallbacksTest, MainThreadQueueIsBoundedAndDropsPastTheBound) {
    int ran = 0;
    engine::setLogQuiet(true);
    const unsigned long logged = engine::logLineCount();
    size_t accepted = 0;
    for (size_t i = 0; i < engine::Director::kMainThreadQueueLimit + 50; ++i)
        accepted += director()->runOnMainThread([&ran] { ++ran; }) ? 1 : 0;
    EXPECT_EQ(engine::logLineCount(), logged + 1) << "one line for the burst";
    engine::setLogQuiet(false);
    EXPECT_EQ(accepted, engine::Director::kMainThreadQueueLimit);
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(ran, static_cast<int>(engine::Director::kMainThreadQueueLimit));
    EXPECT_TRUE(director()->runOnMainThread([&ran] { ++ran; })) << "room again after the frame";
    director()->mainLoop(1.0f / 60);

    // A purchase whose wake-up finds the queue full is still in the store: the next call's
    // wake-up credits it, or the next start.
    engine::setLogQuiet(true);
    for (size_t i = 0; i < engine::Director::kMainThreadQueueLimit; ++i) director()->runOnMainThread([] {});
    PlatformCallbacks::paySucc("quillfern.coins1");
    engine::setLogQuiet(false);
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 150);
    PlatformCallbacks::paySucc("quillfern.coins1");
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 350);
    for (size_t i = 0; i < engine::Director::kMainThreadQueueLimit; ++i) director()->runOnMainThread([] {});
    engine::setLogQuiet(true);
    PlatformCallbacks::paySucc("quillfern.coins1");
    engine::setLogQuiet(false);
    restartProgram();
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 450);
}

// A purchase the store cannot write stays in memory, is retried each second and at the next
// store commit, and arrives once when the store takes writes again.
TEST_F(PlatformCallbacksTest, PurchaseTheStoreRefusesWaitsInMemoryAndArrivesOnce) {
    const auto frames = [](int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(1.0f / 60);
    };
    {
        StoreRefusingWrites lock;
        ASSERT_TRUE(lock.held());
        engine::setLogQuiet(true);
        std::thread java([] { PlatformCallbacks::paySucc("quillfern.coins2"); });
        java.join();
        EXPECT_TRUE(PendingCredits::waitsInMemory());
        EXPECT_EQ(stored("PENDING_PACK_2"), "");
        frames(1);  // the crediting fails too
        engine::setLogQuiet(false);
        EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 150);
        EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 150) << "the balance shown is the stored one";
        EXPECT_TRUE(engine::UserDefault::getInstance()->hasSaveFailure()) << "the store notice shows";
    }
    frames(50);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 150) << "the retry comes a second after the failure";
    frames(15);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 750);
    EXPECT_FALSE(PendingCredits::waitsInMemory());

    // Refused again; this time another save succeeding brings it in before the second is up.
    {
        StoreRefusingWrites lock;
        engine::setLogQuiet(true);
        PlatformCallbacks::paySucc("quillfern.coins1");
        frames(1);
        engine::setLogQuiet(false);
    }
    engine::UserDefault::getInstance()->setIntegerForKey("SOME_SETTING", 1);
    frames(1);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 850);
    restartProgram();
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 850) << "each once";

    // What never could be written is named at exit: it is lost with the process.
    {
        StoreRefusingWrites lock;
        engine::setLogQuiet(true);
        PlatformCallbacks::paySucc("quillfern.coins1");
        const unsigned long logged = engine::logLineCount();
        PendingCredits::reportAtExit();
        EXPECT_EQ(engine::logLineCount(), logged + 1);
        engine::setLogQuiet(false);
    }
}

// Once the store refused a credit, a retry takes the write lock only when it is free at once:
// the main thread never sits out the store's busy wait behind another copy of the game. The
// lock here frees a second after the retry starts: a retry that waited would have got it.
TEST_F(PlatformCallbacksTest, ARetryDoesNotWaitForAStoreAnotherCopyHolds) {
    StoreRefusingWrites lock;
    ASSERT_TRUE(lock.held());
    engine::setLogQuiet(true);
    std::thread java([] { PlatformCallbacks::paySucc("quillfern.coins2"); });
    java.join();
    ASSERT_TRUE(PendingCredits::waitsInMemory()) << "the first try waited the busy timeout and was refused";
    std::thread other([&lock] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        lock.release();
    });
    PlatformCallbacks::deliverCredits();
    const int duringRetry = UserData::sharedUserData()->GetUserGold();
    const bool waitedDuringRetry = PendingCredits::waitsInMemory();
    other.join();
    engine::setLogQuiet(false);
    EXPECT_EQ(duringRetry, 150) << "the retry gave up at once instead of waiting for the lock";
    EXPECT_TRUE(waitedDuringRetry) << "and kept the credit in memory";
    PlatformCallbacks::deliverCredits();
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 750);
    EXPECT_FALSE(PendingCredits::waitsInMemory());
    restartProgram();
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 750) << "once";
}

// A start, or a wake-up, with nothing waiting takes no write lock: another copy holding the
// store costs it no wait and shows no notice.
TEST_F(PlatformCallbacksTest, NothingWaitingTakesNoWriteLock) {
    StoreRefusingWrites lock;
    ASSERT_TRUE(lock.held());
    restartProgram();
    GlobalData::sharedGlobalData();
    PlatformCallbacks::deliverCredits();
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasSaveFailure());
}

// A linked level plays on a scratch store that goes at its end; money the platform pays
// meanwhile is the player's, so it waits in the player's own store and the next run there
// credits it once, however that guest play ended.
class GuestCreditsTest : public PlatformCallbacksTest {
protected:
    void SetUp() override {
        PlatformCallbacksTest::SetUp();
        playerStore = engine::UserDefault::getStorePath();
        UserData::sharedUserData()->SetUserGold(1000);
        // As GuestPlay does: the ledger stays with the player, the game goes to scratch.
        PlatformCallbacks::setReceiver(nullptr);
        resetSingletons();
        engine::UserDefault::destroyInstance();
        PendingCredits::keepForStore(playerStore);
        engine::UserDefault::setStorePath(folder.file("guest-scratch.db"));
        GlobalData::sharedGlobalData();
        PlatformCallbacks::setReceiver(&rewards);
    }
    // The player's store as another program would read it.
    std::string playerValue(const char* key) {
        auto store = engine::UserDefault::openAt(playerStore);
        return store->getStringForKey(key, "");
    }
    // As the guest play's end does: the player's store again, and the ledger back on it.
    void endGuestPlay() {
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStorePath(playerStore);
        PendingCredits::keepForStore("");
    }
    void backToThePlayer() {
        PlatformCallbacks::setReceiver(nullptr);
        resetSingletons();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStorePath(playerStore);
        PlatformCallbacks::setReceiver(&rewards);
    }

    std::string playerStore;
};

TEST_F(GuestCreditsTest, PurchasesAndRewardsInAGuestPlayWaitForThePlayersStore) {
    const int guestGold = UserData::sharedUserData()->GetUserGold();
    std::thread java([] {
        PlatformCallbacks::paySucc("quillfern.coins2");
        PlatformCallbacks::coinsReward(25);
    });
    java.join();
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), guestGold) << "the guest's scratch balance takes nothing";
    EXPECT_EQ(popupsMade, 0);
    EXPECT_EQ(playerValue("PENDING_PACK_2"), "1");
    EXPECT_EQ(playerValue("PENDING_REWARD_COINS"), "25");
    EXPECT_EQ(PendingCredits::takeKeptCoins(), 625) << "for the guest's notice";
    EXPECT_EQ(PendingCredits::takeKeptCoins(), 0);

    // Back on the welcome page: the player's own store again, its start credits them.
    endGuestPlay();
    backToThePlayer();
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 1000 + 600 + 25);
    restartProgram();
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 1000 + 600 + 25) << "once";
}

// Killed during the guest play (or ended there): the next start on the player's store pays.
TEST_F(GuestCreditsTest, AGuestPlayThatNeverCameBackStillPaysOnce) {
    PlatformCallbacks::paySucc("quillfern.coins1");
    director()->mainLoop(1.0f / 60);
    PendingCredits::reset();  // the process is gone: nothing of it in memory
    backToThePlayer();
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 1100);
    restartProgram();
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 1100);
}

// A guest's video revive takes its reward as in any game; a second reward is the player's.
TEST_F(GuestCreditsTest, AGuestsVideoReviveTakesItsRewardAndTheRestWaits) {
    FakeGameScreen* screen = addGameScreen();
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);
    PlatformCallbacks::coinsReward(25);
    PlatformCallbacks::coinsReward(40);
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(screen->revives, 1);
    EXPECT_EQ(playerValue("PENDING_REWARD_COINS"), "40");
    EXPECT_EQ(PendingCredits::takeKeptCoins(), 40);
}

// While the player's store is held by another copy, the guest's credit waits in memory and
// goes there when the guest play ends, on the player's store once more.
TEST_F(GuestCreditsTest, ACreditThePlayersStoreRefusedGoesWithTheWayBack) {
    {
        sqlite3* holder = nullptr;
        sqlite3_open(playerStore.c_str(), &holder);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        engine::setLogQuiet(true);
        PlatformCallbacks::paySucc("quillfern.coins1");
        director()->mainLoop(1.0f / 60);
        engine::setLogQuiet(false);
        EXPECT_TRUE(PendingCredits::waitsInMemory());
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }
    endGuestPlay();
    EXPECT_FALSE(PendingCredits::waitsInMemory());
    backToThePlayer();
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 1100);
}

// A real full disk: the store on a 1 MB tmpfs filled to the last byte. Mounting needs a
// private mount namespace (root or a user namespace); where there is none the test skips.
TEST_F(PlatformCallbacksTest, PurchaseOnAFullDiskArrivesOnceWhenSpaceReturns) {
    const std::string disk = folder.file("disk");
    std::filesystem::create_directories(disk);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
            _exit(77);
        engine::setLogQuiet(true);
        int failed = 0;
        auto expect = [&failed](bool ok) { failed += ok ? 0 : 1; };
        restartProgram();
        engine::UserDefault::setStorePath(disk + "/store.db");
        GlobalData::sharedGlobalData();
        const int before = UserData::sharedUserData()->GetUserGold();
        // An empty log, so the next write must grow a file; then not a byte left.
        sqlite3* other = nullptr;
        sqlite3_open((disk + "/store.db").c_str(), &other);
        sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        const std::string filler = disk + "/filler";
        if (std::FILE* file = std::fopen(filler.c_str(), "wb")) {
            static const char block[4096] = {};
            while (std::fwrite(block, 1, sizeof block, file) == sizeof block) {
            }
            std::fclose(file);
        }
        PlatformCallbacks::paySucc("quillfern.coins2");
        for (int i = 0; i < 3; ++i) director()->mainLoop(1.0f / 60);
        expect(PendingCredits::waitsInMemory());
        expect(UserData::sharedUserData()->GetUserGold() == before);
        std::filesystem::remove(filler);
        for (int i = 0; i < 70; ++i) director()->mainLoop(1.0f / 60);
        expect(UserData::sharedUserData()->GetUserGold() == before + 600);
        expect(!PendingCredits::waitsInMemory());
        restartProgram();
        engine::UserDefault::setStorePath(disk + "/store.db");
        expect(GlobalData::sharedGlobalData()->GetUserGold() == before + 600);
        std::fflush(nullptr);
        _exit(failed == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// A store that could not be opened lives in memory: a credit there would be gone at exit
// while the platform thinks it delivered, so it waits in memory and is named at exit.
TEST_F(PlatformCallbacksTest, AStoreInMemoryOnlyCreditsNothingAndNamesTheWaitAtExit) {
    engine::setLogQuiet(true);
    engine::UserDefault::setStorePath(folder.file("no-such-folder/store.db"));
    ASSERT_FALSE(engine::UserDefault::getInstance()->unsavedReason().empty());
    PlatformCallbacks::paySucc("quillfern.coins1");
    director()->mainLoop(1.0f / 60);
    EXPECT_TRUE(PendingCredits::waitsInMemory());
    EXPECT_EQ(stored("PENDING_PACK_1"), "");
    const unsigned long logged = engine::logLineCount();
    PendingCredits::reportAtExit();
    EXPECT_EQ(engine::logLineCount(), logged + 1);
    engine::setLogQuiet(false);
}

// However many calls arrive before a frame, one wake-up waits in the queue and every coin
// arrives: 100 purchases and 300 rewards are far past the queue's 256 places.
TEST_F(PlatformCallbacksTest, ABurstTakesOneQueuePlaceAndCreditsEveryCoin) {
    int ran = 0;
    for (int i = 0; i < 100; ++i) PlatformCallbacks::paySucc("quillfern.coins1");
    for (int i = 0; i < 300; ++i) PlatformCallbacks::coinsReward(5);
    for (size_t i = 0; i + 1 < engine::Director::kMainThreadQueueLimit; ++i)
        EXPECT_TRUE(director()->runOnMainThread([&ran] { ++ran; })) << "room left for other calls";
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 150 + 100 * 100 + 300 * 5);
    EXPECT_EQ(popupsMade, 1) << "one popup shows the rewards of the frame";
    EXPECT_EQ(OpJni::_coinsReward, 1500);
    restartProgram();
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 150 + 100 * 100 + 300 * 5) << "and only once";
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

// A reward that cannot revive (no game screen any more) pays its coins, and the revive it
// was waiting for is no longer pending, so later rewards pay too.
TEST_F(PlatformCallbacksTest, RewardThatCannotReviveIsCreditedAsCoins) {
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);
    scene->addChild(engine::Node::create(), 0, PlatformCallbacks::kGameSceneLayerTag);
    PlatformCallbacks::coinsReward(25);
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 175);
    EXPECT_EQ(popupsMade, 1);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    addGameScreen();
    PlatformCallbacks::coinsReward(40);
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 215);
}

// The revive takes the first reward; one that came with it in the same frame pays coins.
TEST_F(PlatformCallbacksTest, ReviveTakesOneRewardAndTheOthersPay) {
    FakeGameScreen* screen = addGameScreen();
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);
    PlatformCallbacks::coinsReward(25);
    PlatformCallbacks::coinsReward(40);
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(screen->revives, 1);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 190);
    EXPECT_EQ(OpJni::_coinsReward, 40);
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
