#include "game/board/PhysicsSceneSandbox.h"

namespace {

class PhysicsContactTest : public PhysicsSceneSandbox {
protected:
    void SetUp() override {
        PhysicsSceneSandbox::SetUp();
        std::srand(7);
        startLevel(4);  // an empty field: the opening ends at once with walls and jars
        // The listener on its own: without the rules nothing drains its lists.
        board->setRemoveLogic(nullptr);
    }

    // Plays frames until `done` holds or `limit` frames have passed; true when it held.
    bool tickUntil(const std::function<bool()>& done, int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            tick();
        }
        return done();
    }

    static bool pairs(const Contact& c, b2Body* one, b2Body* other) {
        b2Body* a = c.fixtureA->GetBody();
        b2Body* b = c.fixtureB->GetBody();
        return (a == one && b == other) || (a == other && b == one);
    }
};

TEST_F(PhysicsContactTest, AShotThroughAnAirBubbleIsRecordedAndFliesOn) {
    Papaw* air = hang("air", 8, 5);
    ASSERT_NE(air, nullptr);
    const b2Vec2 target = air->GetBody()->GetPosition();
    Papaw* shot = shoot("red", target - b2Vec2(0.0f, 5.0f), b2Vec2(0.0f, 50.0f));

    ASSERT_TRUE(tickUntil([&] { return !listener()->kongqiList.empty(); }));
    ASSERT_EQ(listener()->kongqiList.size(), 1u);
    EXPECT_TRUE(pairs(listener()->kongqiList.front(), shot->GetBody(), air->GetBody()));
    ASSERT_TRUE(tickUntil([&] { return shot->GetBody()->GetPosition().y > target.y + 2.5f; }, 6));
    EXPECT_FALSE(shot->getIsCollision());
    EXPECT_TRUE(listener()->contactList.empty());
    EXPECT_NEAR(shot->GetBody()->GetLinearVelocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(shot->GetBody()->GetLinearVelocity().y, 50.0f, 1e-2f);
    // Nothing pushed the air bubble out of its cell.
    EXPECT_NEAR(air->GetBody()->GetPosition().y, target.y, 0.05f);
}

TEST_F(PhysicsContactTest, AShotAtABlackHoleStopsAndIsRecordedThereOnly) {
    Papaw* hole = hang("blackhole", 8, 5);
    ASSERT_NE(hole, nullptr);
    const b2Vec2 target = hole->GetBody()->GetPosition();
    Papaw* shot = shoot("red", target - b2Vec2(0.0f, 5.0f), b2Vec2(0.0f, 50.0f));
    // The rules take the shot away in this frame; here nothing does, so it stays still.
    shot->setIsShootBubble(false);

    ASSERT_TRUE(tickUntil([&] { return !listener()->heiDongList.empty(); }));
    EXPECT_EQ(listener()->heiDongList.size(), 1u);
    EXPECT_TRUE(listener()->contactList.empty());
    EXPECT_TRUE(listener()->kongqiList.empty());
    EXPECT_FALSE(shot->getIsCollision());
    EXPECT_LT(shot->GetBody()->GetLinearVelocity().Length(), 1.0f);
    // The landing cell is the free cell nearest the shot, right under the black hole.
    const engine::Vec2 at = shot->m_Armature->getPosition();
    EXPECT_EQ(board->getHitCell(), board->GetRowColByPos(static_cast<int>(at.x), static_cast<int>(at.y)));
    EXPECT_GE(board->getHitCell().row, 9.0f);
    tick(10);
    EXPECT_LT(shot->GetBody()->GetPosition().y, target.y);
}

TEST_F(PhysicsContactTest, AShotAtTheCeilingLandsInTheTopRow) {
    const float x = board->getPosByRowAndCol(0, 3).x / 32.0f;
    Papaw* shot = shoot("blue", b2Vec2(x, 20.0f), b2Vec2(0.0f, 50.0f));

    ASSERT_TRUE(tickUntil([&] { return !listener()->contactList.empty(); }));
    ASSERT_EQ(listener()->contactList.size(), 1u);
    EXPECT_TRUE(pairs(listener()->contactList.front(), shot->GetBody(), board->getCeilingBody()));
    EXPECT_TRUE(shot->getIsCollision());
    EXPECT_FALSE(shot->getIsShootBubble());
    EXPECT_FALSE(shot->getIsReadyShow());
    EXPECT_FALSE(shot->m_Armature->isVisible());
    EXPECT_EQ(board->getHitCell(), RowColF(0.0f, 3.0f));
}

TEST_F(PhysicsContactTest, ARainbowShotIsRecordedAndSkipsLaterContacts) {
    Papaw* lower = hang("red", 8, 5);
    hang("blue", 7, 5);
    hang("blue", 7, 4);
    const b2Vec2 target = lower->GetBody()->GetPosition();
    Papaw* shot = shoot("red", target - b2Vec2(0.0f, 5.0f), b2Vec2(0.0f, 50.0f));
    shot->setIsCaiQiu(true);

    ASSERT_TRUE(tickUntil([&] { return !listener()->caiQiuList.empty(); }));
    EXPECT_TRUE(shot->getIsSkip());
    EXPECT_EQ(board->getHitCell().row, 9.0f);
    EXPECT_EQ(listener()->caiQiuList.size(), 1u);
    EXPECT_FALSE(shot->getIsCollision());
    EXPECT_TRUE(listener()->contactList.empty());
}

TEST_F(PhysicsContactTest, FallingBubblesPassThroughEachOther) {
    Papaw* upper = drop("red", 10, 2, b2Vec2(5.0f, 24.0f), b2Vec2(0.0f, -10.0f));
    Papaw* lower = drop("blue", 10, 3, b2Vec2(5.0f, 20.0f), b2Vec2(0.0f, 10.0f));
    tick(30);
    EXPECT_LT(upper->GetBody()->GetPosition().y, lower->GetBody()->GetPosition().y - 2.0f);
    EXPECT_NEAR(upper->GetBody()->GetPosition().x, 5.0f, 0.01f);
    EXPECT_NEAR(lower->GetBody()->GetPosition().x, 5.0f, 0.01f);
    // Their contact began and ended again.
    EXPECT_TRUE(listener()->contactList.empty());
}

TEST_F(PhysicsContactTest, AFallingBubbleEntersTheGoldJar) {
    const BottomLayer::Jar* gold = board->getBottomLayer()->jarByGatherTag(50001);
    ASSERT_NE(gold, nullptr);
    const b2Vec2 mouth = metres(gold->gatherCentre) + b2Vec2(0.0f, 6.0f);
    Papaw* bubble = drop("red", 10, 5, mouth, b2Vec2(0.0f, 0.0f));

    ASSERT_TRUE(tickUntil([&] { return !listener()->gatherList.empty(); }));
    ASSERT_EQ(listener()->gatherList.size(), 1u);
    const Contact entered = listener()->gatherList.front();
    EXPECT_EQ(tagOf(entered.fixtureA), 50001);
    EXPECT_EQ(entered.fixtureB->GetBody(), bubble->GetBody());
    EXPECT_NE(std::find(listener()->contactList.begin(), listener()->contactList.end(), entered),
              listener()->contactList.end());
    // Nobody takes it away here: it settles on the jar's bottom, between its walls.
    tick(180);
    const b2Vec2 rest = bubble->GetBody()->GetPosition();
    EXPECT_NEAR(rest.x * 32.0f, gold->gatherCentre.x, 60.0f);
    EXPECT_GT(rest.y * 32.0f, gold->gatherCentre.y - 75.0f);
    EXPECT_LT(rest.y * 32.0f, gold->gatherCentre.y);
}

TEST_F(PhysicsContactTest, ABubbleOnARimBouncesOffIt) {
    const BottomLayer::Jar* gold = board->getBottomLayer()->jarByGatherTag(50001);
    // The gold jar's left wall, where it meets the purple jar's right wall.
    const float wallX = gold->rimCentre.x - 80.0f;
    Papaw* bubble = drop("red", 10, 5, b2Vec2(wallX / 32.0f, 14.0f), b2Vec2(0.0f, 0.0f));

    ASSERT_TRUE(tickUntil([&] { return !listener()->bucketList.empty(); }));
    const Contact knock = listener()->bucketList.front();
    const int rimTag = tagOf(knock.fixtureA) == 8888 ? tagOf(knock.fixtureB) : tagOf(knock.fixtureA);
    EXPECT_GE(rimTag, 50011);
    EXPECT_LE(rimTag, 50015);
    EXPECT_TRUE(listener()->gatherList.empty());
    EXPECT_TRUE(listener()->contactList.empty());
    // It sits on the rim top (about 70 points above the centre) instead of sinking into it.
    EXPECT_GT(bubble->GetBody()->GetPosition().y * 32.0f, gold->rimCentre.y + 70.0f + 32.0f - 12.0f);
}

TEST_F(PhysicsContactTest, NothingComesToRestOnARim) {
    // Dropped against a side wall or onto the lips where two jars meet, a bubble slides off
    // the sloping lip into a jar instead of lying there for good (the level would never end).
    const float rimTop = board->getBottomLayer()->jarByGatherTag(50001)->rimCentre.y + 71.0f;
    for (float x : {32.0f, 120.0f, 270.0f, 450.0f, 600.0f, 688.0f}) {
        SCOPED_TRACE(x);
        Papaw* bubble = drop("red", 10, 5, b2Vec2(x / 32.0f, (rimTop + 60.0f) / 32.0f), b2Vec2(0.0f, 0.0f));
        tick(300);
        EXPECT_LT(bubble->GetBody()->GetPosition().y * 32.0f, rimTop - 20.0f) << "it went into a jar";
        // Clear the way for the next drop: the body goes with the node.
        bubble->removeBody();
        bubble->removeFromParent();
    }
}

TEST_F(PhysicsContactTest, WallHitsOfOneFrameAreKeptApartFromLandings) {
    drop("red", 10, 2, b2Vec2(2.5f, 20.0f), b2Vec2(-30.0f, 0.0f));
    drop("blue", 10, 3, b2Vec2(2.5f, 24.0f), b2Vec2(-30.0f, 0.0f));

    ASSERT_TRUE(tickUntil([&] { return !listener()->wallList.empty(); }));
    EXPECT_EQ(listener()->wallList.size(), 2u);
    for (const Contact& hit : listener()->wallList) {
        const bool wallFirst = tagOf(hit.fixtureA) == 65824;
        EXPECT_EQ(tagOf(wallFirst ? hit.fixtureB : hit.fixtureA), 8888);
    }
    EXPECT_TRUE(listener()->contactList.empty());
}

}  // namespace
