/*
 * Checks the gift box, from the odds of a draw to leaving through its close and play buttons. The
 * odds are tested by calling shotsForDraw directly with chosen rolls. The other tests run a real
 * givingLayer in the scene that RewardSandbox supplies, tap it, and read the granted shots back
 * from GlobalData, where the box leaves them. Click state is static and outlives a box, so the
 * fixture resets it before creating one.
 */
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchGroup.h"
#include "frontend/StressingLayer.h"
#include "frontend/givingLayer.h"
#include "game/frontend/RewardTestSupport.h"

namespace {

// The initialisers give k before r, while shotsForDraw takes r before k, so keep the swap in the
// loop when adding cases.
struct DrawCase {
    int k;
    int r;
    int shots;
};

TEST(GiftDrawTest, OddsShiftWithEveryDrawOfTheRun) {
    // Rolls sit on both sides of each threshold: at k 0, 19 gives 1 shot and 20 gives 3, 79 gives
    // 3 and 80 gives 5. At k 2 the thresholds are 10 and 70. At k 4 even roll 0 gives 3.
    const DrawCase cases[] = {
        {0, 0, 1},  {0, 19, 1}, {0, 20, 3}, {0, 79, 3}, {0, 80, 5}, {0, 98, 5},  // first gift
        {2, 9, 1},  {2, 10, 3}, {2, 69, 3}, {2, 70, 5},                          // third
        {3, 4, 1},  {3, 5, 3},                                                   // fourth
        {4, 0, 3},  {4, 59, 3}, {4, 60, 5}, {9, 0, 3},  {9, 98, 5},              // never 1 from the fifth
    };
    for (const DrawCase& c : cases) EXPECT_EQ(givingLayer::shotsForDraw(c.r, c.k), c.shots) << "k " << c.k << " r " << c.r;
}

class GiftBoxTest : public RewardSandbox {
protected:
    void SetUp() override {
        RewardSandbox::SetUp();
        givingLayer::click_time = 0;
        givingLayer::Can_click_refresh = true;
        UserData::sharedUserData()->currentLevel = 7;
        // A leftover count the box must clear on opening; starting from 0 would prove nothing.
        GlobalData::sharedGlobalData()->setGiftBubbleNum(4);
        box = givingLayer::create();
        scene->addChild(box, givingLayer::kZOrder, givingLayer::kTag);
        step();
    }
    void tapGift() {
        tap(engine::Vec2(360, box->getGiftY()));
        step();
    }
    // The closed gift and the drawn picture share kGiftTag. The cast tells them apart: it gives
    // null as long as the tagged child isn't a Sprite.
    engine::Sprite* drawnPicture() const { return dynamic_cast<engine::Sprite*>(box->getChildByTag(givingLayer::kGiftTag)); }

    givingLayer* box = nullptr;
};

TEST_F(GiftBoxTest, OpeningClearsAnOldGiftAndTappingTheGiftGrantsItsShots) {
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
    ASSERT_NE(box->getChildByTag(givingLayer::kGiftTag), nullptr) << "the closed gift";
    EXPECT_EQ(drawnPicture(), nullptr);

    tapGift();
    const int shots = GlobalData::sharedGlobalData()->getGiftBubbleNum();
    // The roll isn't fixed here, so each of the three grants is accepted.
    EXPECT_TRUE(shots == 1 || shots == 3 || shots == 5) << shots;
    ASSERT_NE(drawnPicture(), nullptr);
    EXPECT_EQ(drawnPicture()->getLocalZOrder(), givingLayer::kGiftPictureZ);
    EXPECT_EQ(givingLayer::click_time, 1);
    EXPECT_EQ(effectsPlayed("ui_open_chest"), 1u);

    tapGift();
    EXPECT_EQ(givingLayer::click_time, 2) << "every tap draws again";
    size_t gifts = 0;
    // Adds 1 for each match. A lookup by tag returns a single child and couldn't reveal a leftover
    // picture.
    for (engine::Node* child : box->getChildren()) gifts += child->getTag() == givingLayer::kGiftTag;
    EXPECT_EQ(gifts, 1u) << "the new draw replaces the old picture";
}

TEST_F(GiftBoxTest, ADrawnGiftStaysAfterClosing) {
    tapGift();
    const int shots = GlobalData::sharedGlobalData()->getGiftBubbleNum();
    auto* close = box->getUi()->getWidgetByName("btn_close");
    tapWidget(close);
    EXPECT_EQ(scene->getChildByTag(givingLayer::kTag), nullptr);
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), shots);
}

TEST_F(GiftBoxTest, PlayGoesThroughTheTransitionScreenToTheGame) {
    // Set to true first, so the false checked at the end must come from the play button's path.
    GlobalData::sharedGlobalData()->setGiftOrGame(true);
    tapWidget(box->getPlayButton());
    engine::Scene* running = director()->getRunningScene();
    ASSERT_NE(running, scene);
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<StressingLayer*>(running->getChildren()[0]), nullptr);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGiftOrGame()) << "the transition leads to the game";
}

TEST_F(GiftBoxTest, OnlyThePlayButtonShows) {
    EXPECT_TRUE(box->getPlayButton()->isVisible());
    EXPECT_FALSE(box->getAdButton()->isVisible());
    EXPECT_FALSE(box->getAdButton()->isEnabled());
}

class GiftBoxMissingLayoutTest : public RewardSandbox {};

// Without its layout create() still returns a box, but getUi() is null, so callers must check it
// before looking up widgets.
TEST_F(GiftBoxMissingLayoutTest, LeavesOnlyTheDimmingLayer) {
    AssetSandbox empty;
    givingLayer* box = givingLayer::create();
    scene->addChild(box);
    EXPECT_EQ(box->getChildrenCount(), 1u);
    EXPECT_EQ(box->getUi(), nullptr);
}

}  // namespace
