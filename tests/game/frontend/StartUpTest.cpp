#include "engine/armature/ArmatureDataManager.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/TextureCache.h"
#include "frontend/GameApplication.h"
#include "frontend/RewardScreens.h"
#include "frontend/RolllLevelLayer.h"
#include "frontend/alohaLayer.h"
#include "game/frontend/FrontendSandbox.h"

namespace {

class StartUpTest : public FrontendSandbox {};

TEST_F(StartUpTest, FirstRunDefaultsAreWrittenOnlyOnce) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    {
        // The inner block destroys the first application before the restart, so the second launch
        // meets only what was stored.
        GameApplication app;
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_TRUE(store->getBoolForKey("FIRST_TIME_VALUE", false));
        // The fallback of 0 differs from the expected 50, so a key that was never written fails
        // the check instead of passing by default.
        EXPECT_FLOAT_EQ(store->getFloatForKey("SOUND_VOLUME_PERCENT", 0.0f), 50.0f);
        EXPECT_FLOAT_EQ(store->getFloatForKey("MUSIC_VOLUME_PERCENT", 0.0f), 50.0f);
        director()->end();
    }
    // 20 is neither the start-up default of 50 nor the fallback of 0, so reading 20 after the
    // second launch shows that the stored choice was kept.
    store->setFloatForKey("SOUND_VOLUME_PERCENT", 20.0f);
    restartProgram();
    GameApplication second;
    second.applicationDidFinishLaunching();
    EXPECT_FLOAT_EQ(engine::UserDefault::getInstance()->getFloatForKey("SOUND_VOLUME_PERCENT", 0.0f), 20.0f);
}

// A phone has no program to hand the navigator and the crediting down: the start-up installs
// the game's own, but never over ones already handed down.
TEST_F(StartUpTest, StartUpInstallsTheNavigatorAndTheCreditingOnlyWhereNoneIs) {
    {
        GameApplication app;
        app.applicationDidFinishLaunching();
        // Addresses are compared, since the point is that the sandbox's own objects are still the
        // installed ones and not equal replacements.
        EXPECT_EQ(&Navigator::current(), &navigator);
        EXPECT_EQ(PlatformCallbacks::receiver(), &rewards);
        director()->end();
    }
    // Puts the process in the state of a phone launch, with nothing handed down, so the second
    // application has to install its own pair.
    RewardScreens::uninstall();
    GameApplication phone;
    phone.applicationDidFinishLaunching();
    ASSERT_TRUE(Navigator::installed());
    EXPECT_NE(&Navigator::current(), &navigator);
    ASSERT_NE(PlatformCallbacks::receiver(), nullptr);
    // The balance is read just before the purchase, so the check depends on the 100 coins added
    // and not on the starting amount. The credit is looked for after one frame.
    const int before = UserData::sharedUserData()->GetUserGold();
    PlatformCallbacks::paySucc("quillfern.coins1");
    frames(1);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), before + 100) << "a purchase is credited";
    director()->end();
}

struct ScreenCase {
    float width;
    float height;
    engine::ResolutionPolicy policy;
    bool wideScreen;
    float contentWidth;
};

class DesignResolutionTest : public FrontendSandbox, public ::testing::WithParamInterface<ScreenCase> {};

// The choice turns on width over height compared with 720/1280 = 0.5625. At that ratio the width
// is fixed and the content is as wide as the frame (1080 for 1080x1920). 800x1280 gives 0.625,
// which is wider, so the height is fixed, the screen counts as wide and the content stays 720.
TEST_P(DesignResolutionTest, PolicyFollowsTheScreenShape) {
    const ScreenCase& c = GetParam();
    director()->setFrameSize(engine::Size(c.width, c.height));
    GameApplication::applyDesignResolution();
    EXPECT_EQ(director()->getResolutionPolicy(), c.policy);
    EXPECT_EQ(GlobalData::sharedGlobalData()->wideScreen, c.wideScreen);
    EXPECT_FLOAT_EQ(GlobalData::sharedGlobalData()->contentWidth, c.contentWidth);
}

INSTANTIATE_TEST_SUITE_P(Screens, DesignResolutionTest,
                         ::testing::Values(ScreenCase{720, 1280, engine::ResolutionPolicy::FixedWidth, false, 720},
                                           ScreenCase{1080, 1920, engine::ResolutionPolicy::FixedWidth, false, 1080},
                                           ScreenCase{768, 1024, engine::ResolutionPolicy::FixedHeight, true, 720},
                                           ScreenCase{800, 1280, engine::ResolutionPolicy::FixedHeight, true, 720}));

TEST_F(StartUpTest, MainSceneLoadsThenOpensTheWelcomePage) {
    GameApplication app;
    app.applicationDidFinishLaunching();
    // Straight after launch no frame has run, so the loading picture must still be up and the load
    // unfinished. Thirty frames later the picture is gone and the page is there.
    auto* main = dynamic_cast<MajorScene*>(runningChild(MajorScene::kTag));
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main->getChildByTag(MajorScene::kLoadingBackgroundTag), nullptr);
    EXPECT_FALSE(main->loaded);

    frames(30);
    EXPECT_TRUE(main->loaded);
    EXPECT_EQ(main->getChildByTag(MajorScene::kLoadingBackgroundTag), nullptr);
    ASSERT_NE(main->welcomeLayer, nullptr);
    EXPECT_EQ(static_cast<StandInPage*>(main->welcomeLayer)->delegate, main);
    EXPECT_EQ(welcomePagesMade, 1);
    EXPECT_EQ(main->levelMapLayer, nullptr);

    auto* animations = engine::ArmatureDataManager::getInstance();
    EXPECT_TRUE(animations->isFileRegistered("oldEffect/fx_coin/fx_coin.ExportJson"));
    EXPECT_TRUE(animations->isFileRegistered("FX_Maoqiu/fx_maoqiu_lan/fx_maoqiu_lan.ExportJson"));
    const BUBBLE_DATA& first = PapawData::SharedBubbleDate()->GetBubbleDate().front();
    // The file name is derived from the first row of the bubble table, so the check follows the
    // table when its content changes.
    EXPECT_TRUE(animations->isFileRegistered(PapawData::animationFiles(first.animFile, first.animCount).front()));
    EXPECT_EQ(SoundControl::sharedSoundControl()->currentMusic, "bgm");
    EXPECT_TRUE(SoundControl::sharedSoundControl()->musicPlaying);
}

// The loading picture's waits decode the first page's pictures, a few in each frame, so the
// frame that opens the page (the real welcome page or level map) decodes none.
TEST_F(StartUpTest, TheLoadingWaitsDecodeTheFirstPagesPictures) {
    navigator.welcome = [](UiDelegate* d) -> engine::Layer* {
        alohaLayer* page = alohaLayer::create();
        if (page) page->setDelegate(d);
        return page;
    };
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (int page : {MajorScene::kPageWelcome, MajorScene::kPageLevelMap}) {
        SCOPED_TRACE(page);
        // Emptied for each page, otherwise pictures decoded for the welcome page would still be
        // cached and hide a late decode by the level map.
        cache->removeAllTextures();
        director()->runWithScene(MajorScene::scene(page));
        auto* main = dynamic_cast<MajorScene*>(runningChild(MajorScene::kTag));
        ASSERT_NE(main, nullptr);
        unsigned long before = cache->getDecodeCount();
        // Stops as soon as either page exists, and gives up after 60 frames so that a page that
        // never opens fails the assertion below instead of hanging.
        for (int i = 0; i < 60 && !main->welcomeLayer && !main->levelMapLayer; ++i) {
            // Taken anew before each frame, so when the loop ends it holds the count from just
            // before the frame that opened the page. Decoding in earlier waiting frames is
            // therefore allowed, and a single decode in the opening frame fails.
            before = cache->getDecodeCount();
            frames(1);
        }
        ASSERT_TRUE(main->welcomeLayer || main->levelMapLayer);
        EXPECT_EQ(cache->getDecodeCount(), before) << "the page decoded pictures as it opened";
        director()->end();
        director()->mainLoop(0.0f);
    }
}

TEST_F(StartUpTest, PlayOnTheWelcomePageOpensTheLevelMapAndBackReturns) {
    MajorScene* main = runMainScene(MajorScene::kPageWelcome);
    ASSERT_NE(main->welcomeLayer, nullptr);
    // Sends the code the welcome page would report on Play, with the page itself as the sender.
    // The swap is checked a frame later.
    main->removeThisNode(MajorScene::kCodeWelcomePlay, main->welcomeLayer);
    frames(1);
    EXPECT_EQ(main->welcomeLayer, nullptr);
    ASSERT_NE(main->levelMapLayer, nullptr);
    EXPECT_EQ(main->levelMapLayer->getMainScene(), main);

    main->keyBackClicked();
    frames(1);
    EXPECT_EQ(main->levelMapLayer, nullptr);
    EXPECT_NE(main->welcomeLayer, nullptr);
    EXPECT_EQ(main->getChildByTag(RolllLevelLayer::kTag), nullptr);
}

TEST_F(StartUpTest, BackWithTheGiftBoxOpenClosesOnlyTheGiftBox) {
    MajorScene* main = runMainScene(MajorScene::kPageLevelMap);
    ASSERT_NE(main->levelMapLayer, nullptr);
    auto* giftBox = StandInPage::create(nullptr);
    // Added to the running scene and not to the main scene, which is where the back key has to
    // look for it by tag.
    director()->getRunningScene()->addChild(giftBox, 500, MajorScene::kGiftBoxTag);
    // Closing takes the box out of the scene, which drops the scene's reference. This extra one
    // keeps it readable for the check of its closed flag and is given back at the end.
    giftBox->retain();

    EXPECT_TRUE(director()->getKeypadDispatcher()->dispatchKey(engine::KeypadDispatcher::Key::Back));
    EXPECT_TRUE(giftBox->closedAsGiftBox);
    EXPECT_EQ(runningChild(MajorScene::kGiftBoxTag), nullptr);
    EXPECT_NE(main->levelMapLayer, nullptr);
    EXPECT_EQ(main->welcomeLayer, nullptr);
    giftBox->release();
}

TEST_F(StartUpTest, FreeCoinsDialogOpensAboveThePageAndIsForgottenWhenClosed) {
    MajorScene* main = runMainScene(MajorScene::kPageLevelMap);
    main->removeThisNode(MajorScene::kCodeOpenFreeCoins, main->levelMapLayer);
    ASSERT_NE(main->taskLayer, nullptr);
    EXPECT_EQ(main->taskLayer->getLocalZOrder(), MajorScene::kFreeCoinsDialogZ);
    // While it is open, back does nothing to the map.
    main->keyBackClicked();
    EXPECT_NE(main->levelMapLayer, nullptr);
    main->removeThisNode(MajorScene::kCodeCloseFreeCoins, main->taskLayer);
    frames(1);
    EXPECT_EQ(main->taskLayer, nullptr);
    // Only the map is left as a child, so the closed dialog was really removed and not merely
    // forgotten by the pointer.
    EXPECT_EQ(main->getChildrenCount(), 1u);
}

}  // namespace

// A window dragged from portrait to landscape: the front end is rebuilt on the new shape at
// once; under any other screen (a level) the new frame waits for the next screen, the kept
// screen shown in an area of the window's shape.
TEST_F(StartUpTest, AResizedWindowMovesTheFrontEndNowAndALevelAtItsNextScreen) {
    GameApplication app;
    app.applicationDidFinishLaunching();
    frames(30);
    // The main scene is running, so the request takes effect before any frame passes. The height
    // stays at 1280 units, which makes the width 1280 * 1920 / 1080 = 2275.56.
    director()->requestFrameSize(engine::Size(1920, 1080));
    EXPECT_TRUE(GlobalData::sharedGlobalData()->wideScreen);
    EXPECT_NEAR(director()->getVisibleSize().width, 2275.56f, 0.01f);
    frames(1);
    ASSERT_NE(runningChild(MajorScene::kTag), nullptr);
    EXPECT_NEAR(director()->getRunningScene()->getContentSize().width, 2275.56f, 0.01f);

    // An empty scene stands for a level here: anything other than the front end makes the director
    // hold a new frame size back.
    director()->replaceScene(engine::Scene::create());
    frames(1);
    director()->requestFrameSize(engine::Size(1080, 2400));
    EXPECT_NEAR(director()->getVisibleSize().width, 2275.56f, 0.01f);
    EXPECT_TRUE(GlobalData::sharedGlobalData()->wideScreen);
    // Meanwhile the kept screen is shown around its column in the window's shape, no bars.
    const engine::Rect shown = director()->getRunningScene()->getShownArea();
    // The 720-wide column is centred in the kept width, so it starts at (2275.56 - 720) / 2 =
    // 777.78. Its height follows the new window: 720 * 2400 / 1080 = 1600.
    EXPECT_NEAR(shown.origin.x, 777.78f, 0.01f);
    EXPECT_NEAR(shown.size.width, 720.0f, 0.01f);
    EXPECT_NEAR(shown.size.height, 1600.0f, 0.01f);
    // Going back to the shape the scene was laid out for shows its full width again. The portrait
    // size is then requested once more so that a frame is pending for the next call.
    director()->requestFrameSize(engine::Size(1920, 1080));
    EXPECT_NEAR(director()->getRunningScene()->getShownArea().size.width, 2275.56f, 0.01f);
    director()->requestFrameSize(engine::Size(1080, 2400));
    GameApplication::applyPendingFrame();
    EXPECT_FALSE(GlobalData::sharedGlobalData()->wideScreen);
    EXPECT_EQ(director()->getVisibleSize(), engine::Size(720, 1600));
    director()->end();
}
