#include "game/board/HairballSandbox.h"

namespace {

class HairballHitTest : public HairballSandbox {
protected:
    // A falling bubble let go just above the hairball at `place`, a little to one side so
    // that it bounces off and away.
    Papaw* dropOnto(int place, float sideways = 6.0f) {
        // The default offset of 6 points is half the hairball's radius of 12 (0.375 m at 32 points
        // a metre), so the bubble lands right of the top and is pushed to the right. An offset of
        // 0 aims at the centre.
        const engine::Vec2 at = Obstacle::placePoint(place) + engine::Vec2(sideways, 60.0f);
        return drop("red", 5, 5, metres(at), b2Vec2(0.0f, -4.0f));
    }
};

TEST_F(HairballHitTest, AHairballIsABlueStaticCircleThatOnlyFallingBubblesMeet) {
    // The position in the list is the place and the number is the level, so this puts one blue at
    // place 3, the same index as in m_MaoQiu.
    stand({0, 0, 0, 1, 0, 0});
    Obstacle* hairball = jars->m_MaoQiu[3];
    EXPECT_EQ(hairball->getParent(), jars);
    EXPECT_EQ(hairball->getlevel(), 1);
    EXPECT_EQ(hairball->getIndex(), -1);

    b2Body* body = hairball->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_NEAR(body->GetPosition().x * 32.0f, 490.0f, 1e-3f);
    EXPECT_NEAR(body->GetPosition().y * 32.0f, 420.0f, 1e-3f);
    b2Fixture* fixture = body->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetNext(), nullptr);
    ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 0.375f);
    EXPECT_EQ(static_cast<b2CircleShape*>(fixture->GetShape())->m_p, b2Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.2f);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.0f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.8f);
    EXPECT_FALSE(fixture->IsSensor());
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0004);
    // All category bits but 0x0002, so fixtures of that category pass through. The group index of
    // 0 checked next leaves the decision to these bits.
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFD);
    EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);

    // The holder stands for the body; the colour animation sits in it.
    EXPECT_EQ(ContactListener::nodeOf(fixture), hairball->getHolder());
    EXPECT_EQ(hairball->getHolder()->getTag(), 75682);
    EXPECT_EQ(hairball->getHolder()->getParent(), hairball);
    ASSERT_NE(hairball->getArmature(), nullptr);
    EXPECT_EQ(hairball->getArmature()->getArmatureName(), "fx_maoqiu_lan");
    EXPECT_EQ(hairball->getArmature()->getTag(), 1);
    EXPECT_EQ(hairball->getArmature()->getLocalZOrder(), 2);
    EXPECT_EQ(movementOf(hairball), "fx_maoqiu_lan_Add");

    // Long enough for the Add movement to end and the idle one to follow by itself.
    tick(30);
    EXPECT_EQ(hairball->getHolder()->getPosition(), engine::Vec2(490, 420));
    EXPECT_EQ(movementOf(hairball), "fx_maoqiu_lan_Static");
}

TEST_F(HairballHitTest, AFallingBubbleBouncesOffAHairballAndScoresOnce) {
    stand({0, 0, 1, 0, 0, 0});
    Obstacle* hairball = jars->m_MaoQiu[2];
    tick(30);
    Papaw* bubble = dropOnto(2);
    b2Body* body = bubble->GetBody();

    // tickUntil() tests the condition before each tick and stops at the first frame with a hit, so
    // the checks below see the state of that very frame.
    ASSERT_TRUE(tickUntil([&] { return !rules.hits.empty(); }, 60));
    ASSERT_EQ(rules.hits.size(), 1u);
    EXPECT_EQ(rules.hits[0].bubble, bubble);
    EXPECT_EQ(rules.hits[0].hairball, hairball);
    EXPECT_EQ(bubble->getNum(), 1);
    // First hit, level 1, no combo: 10 × 1.
    EXPECT_EQ(host.scores, std::vector<int>{10});
    EXPECT_EQ(host.sounds, std::vector<std::string>{"maoqiu"});
    EXPECT_EQ(movementOf(hairball), "fx_maoqiu_lan_Hit");

    // Bounced: on its way up and off to the side it fell on.
    tick(2);
    EXPECT_GT(body->GetLinearVelocity().y, 0.0f);
    EXPECT_GT(body->GetLinearVelocity().x, 0.0f);
    // Time for the Hit movement to run out, and for a second score from the same landing to show
    // up if there were one.
    tick(40);
    EXPECT_EQ(rules.hits.size(), 1u);
    EXPECT_EQ(host.scores, std::vector<int>{10});
    EXPECT_EQ(movementOf(hairball), "fx_maoqiu_lan_Static");
}

TEST_F(HairballHitTest, AShotFliesThroughAHairball) {
    stand({0, 0, 0, 1, 0, 0});
    const b2Vec2 centre = metres(Obstacle::placePoint(3));
    // From 3 metres below the centre to 2 above it is 5 metres, about a tenth of a second at 50
    // metres a second.
    Papaw* shot = shoot("red", centre - b2Vec2(0.0f, 3.0f), b2Vec2(0.0f, 50.0f));
    tick(8);
    EXPECT_TRUE(rules.hits.empty());
    EXPECT_GT(shot->GetBody()->GetPosition().y, centre.y + 2.0f);
    EXPECT_NEAR(shot->GetBody()->GetLinearVelocity().x, 0.0f, 1e-3f);
}

TEST_F(HairballHitTest, ABubbleFallsThroughTheCentreOfARemovedHairball) {
    stand({0, 0, 0, 0, 1, 0});
    // The body goes within this call, so the bubble meets nothing even if the node is still
    // playing its way out.
    jars->deleteMaoQiu();
    Papaw* bubble = dropOnto(4, 0.0f);
    const float below = metres(Obstacle::placePoint(4)).y - 2.0f;
    ASSERT_TRUE(tickUntil([&] { return bubble->GetBody()->GetPosition().y < below; }, 60));
    EXPECT_TRUE(rules.hits.empty());
    EXPECT_NEAR(bubble->GetBody()->GetLinearVelocity().x, 0.0f, 1e-3f);
}

// The hits recorded in the frame of a miss go with the hairball's body.
TEST_F(HairballHitTest, AMissDropsThePendingHairballHitsBeforeTheBodyGoes) {
    stand({0, 1, 0, 0, 0, 0});
    // With no rules attached nothing drains maoQiuList, so the recorded contact is still waiting
    // when the miss comes.
    board->setRemoveLogic(nullptr);
    Papaw* bubble = dropOnto(1);
    ASSERT_TRUE(tickUntil([&] { return !listener()->maoQiuList.empty(); }, 60));
    jars->deleteMaoQiu();
    // The entries hold pointers to the hairball's fixture, which is destroyed with the body; an
    // entry left behind would dangle.
    EXPECT_TRUE(listener()->maoQiuList.empty());
    EXPECT_EQ(hairballBodies(), 0);
    tick(30);
    EXPECT_EQ(bubble->getNum(), 0);
    EXPECT_TRUE(host.scores.empty());
}

struct PointsCase {
    int level;
    int combo;
    int hits;
    int points;
};

TEST_F(HairballHitTest, HitPointsGrowWithHitsLevelAndALongCombo) {
    // The rows follow base × hits, doubled from the fourth hit on. The base is 10, 25 or 50 for
    // levels 1 to 3, and 25, 50 or 100 once the combo reaches 5, so {1, 5, 4} gives 25 × 4 × 2 =
    // 200. Levels outside 1 to 3 give nothing.
    const PointsCase cases[] = {
        {1, 0, 1, 10},  {1, 0, 2, 20},  {1, 0, 3, 30}, {1, 0, 4, 80},  {1, 0, 5, 100}, {1, 0, 6, 120},
        {1, 4, 4, 80},  {1, 5, 4, 200}, {2, 4, 1, 25}, {2, 5, 1, 50},  {3, 4, 2, 100}, {3, 5, 1, 100},
        {0, 0, 1, 0},   {4, 5, 4, 0},
    };
    for (const PointsCase& c : cases) {
        EXPECT_EQ(Obstacle::hitPoints(c.level, c.combo, c.hits), c.points)
            << "level " << c.level << ", combo " << c.combo << ", hit " << c.hits;
    }
}

TEST_F(HairballHitTest, AHitCountsOnTheBubbleAndScoresByTheRulesCombo) {
    stand({0, 0, 0, 0, 0, 2});
    Obstacle* hairball = jars->m_MaoQiu[5];
    Papaw* bubble = hang("red", 5, 5);
    bubble->setNum(3);
    rules.comboCount = 5;
    // The bubble's count goes from 3 to 4 before the points are worked out. With the old count
    // this would be a third hit, not doubled, worth 50 × 3 = 150.
    hairball->addScore(bubble);
    EXPECT_EQ(bubble->getNum(), 4);
    EXPECT_EQ(host.scores, std::vector<int>{400});  // 50 × 4 × 2
    EXPECT_EQ(host.sounds, std::vector<std::string>{"maoqiu"});
    EXPECT_EQ(movementOf(hairball), "fx_maoqiu_huang_Hit");

    // A jump to red while hit: the idle that follows is red.
    hairball->changeToHong();
    EXPECT_EQ(movementOf(hairball), "fx_maoqiu_hong_Add02");
    tick(40);
    EXPECT_EQ(movementOf(hairball), "fx_maoqiu_hong_Static");
}

}  // namespace
