/*
 * Checks the five jars at the bottom of the board: their places, sprites and bodies, and what
 * happens when a bubble drops into one. A jar is found by the tag of its gather sprite, and that
 * tag leads to its points, its burst animation and its sounds. The tests call playTubeBall
 * directly with such a tag, so no bubble has to fall.
 */
#include "engine/armature/ArmatureAnimation.h"
#include "engine/render/Sprite.h"
#include "game/board/PhysicsSceneSandbox.h"

namespace {

class JarTest : public PhysicsSceneSandbox {
protected:
    void SetUp() override {
        PhysicsSceneSandbox::SetUp();
        startLevel(4);
        jars = board->getBottomLayer();
        ASSERT_NE(jars, nullptr);
    }

    engine::Node* boardChildTagged(int tag) const { return board->getChildByTag(tag); }

    BottomLayer* jars = nullptr;
};

// Expected values of one jar; the centre holds for its gather part and its rim alike.
struct JarCase {
    int gatherTag;
    int rimTag;
    int rimZ;
    engine::Vec2 centre;
    int points;
};

// On a 720-point screen: the gold jar in the middle at y = 150 / 2 + 160, each side jar
// overlapping its inner neighbour and a little lower.
TEST_F(JarTest, FiveJarsStandAtTheBottomWithTheirBodies) {
    EXPECT_FLOAT_EQ(jars->m_JarY, 235.0f);
    // Gold stands at x = 360. The next jars are 150 points to either side and 10 lower, the outer
    // ones a further 120 out and 15 below gold.
    const JarCase cases[] = {
        {50001, 50013, 5003, {360, 235}, 1000}, {50003, 50012, 5002, {210, 225}, 500},
        {50002, 50011, 5001, {90, 220}, 200},   {50004, 50014, 5002, {510, 225}, 500},
        {50005, 50015, 5003, {630, 220}, 200},
    };
    for (const JarCase& c : cases) {
        SCOPED_TRACE(c.gatherTag);
        const BottomLayer::Jar* jar = jars->jarByGatherTag(c.gatherTag);
        ASSERT_NE(jar, nullptr);
        EXPECT_EQ(jar->points, c.points);
        EXPECT_EQ(jar->gatherCentre, c.centre);
        EXPECT_EQ(jar->rimCentre, c.centre);

        ASSERT_EQ(jar->gatherSprite->getParent(), board);
        EXPECT_EQ(jar->gatherSprite->getTag(), c.gatherTag);
        EXPECT_EQ(jar->gatherSprite->getPosition(), c.centre);
        EXPECT_EQ(jar->gatherSprite->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        ASSERT_EQ(jar->rimSprite->getParent(), board);
        EXPECT_EQ(jar->rimSprite->getTag(), c.rimTag);
        EXPECT_EQ(jar->rimSprite->getLocalZOrder(), c.rimZ);

        for (b2Body* body : {jar->gatherBody, jar->rimBody}) {
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->GetType(), b2_staticBody);
            // World units times 32 give points: 360 points are 11.25 units.
            EXPECT_NEAR(body->GetPosition().x * 32.0f, c.centre.x, 1e-3f);
            EXPECT_NEAR(body->GetPosition().y * 32.0f, c.centre.y, 1e-3f);
            ASSERT_NE(body->GetFixtureList(), nullptr);
        }
        // A contact only knows fixtures, so each one must lead back to its sprite, whose tag tells
        // which jar was hit.
        EXPECT_EQ(ContactListener::nodeOf(jar->gatherBody->GetFixtureList()), jar->gatherSprite);
        EXPECT_EQ(ContactListener::nodeOf(jar->rimBody->GetFixtureList()), jar->rimSprite);
        // The gather part is a sensor, so a bubble is noticed but passes into the jar; the rim is
        // solid and makes it bounce.
        EXPECT_TRUE(jar->gatherBody->GetFixtureList()->IsSensor());
        EXPECT_FALSE(jar->rimBody->GetFixtureList()->IsSensor());
    }
    for (engine::Armature* tube : jars->m_Tubes) EXPECT_NE(tube, nullptr);
    for (Obstacle* place : jars->m_MaoQiu) EXPECT_EQ(place, nullptr);
}

TEST_F(JarTest, EveryBubbleInAJarScoresItsPointsAndTheBurstIsNotRestarted) {
    host.scores.clear();
    host.sounds.clear();
    engine::ArmatureAnimation* burst = jars->m_Tubes[BottomLayer::kGold]->getAnimation();
    jars->playTubeBall(50001);
    EXPECT_EQ(burst->getCurrentMovementID(), "fx_tube_emit");
    tick(2);
    const float frame = burst->getCurrentFrame();
    // The burst must be past frame 0 here, or the check after the second drop could not tell a
    // restart from a burst that plays on.
    ASSERT_GT(frame, 0.0f);
    jars->playTubeBall(50001);
    EXPECT_GE(burst->getCurrentFrame(), frame);
    jars->playTubeBall(50004);
    EXPECT_EQ(jars->m_Tubes[BottomLayer::kRightPurple]->getAnimation()->getCurrentMovementID(), "fx_tube_emit");
    // The second drop into the gold jar scores its 1000 again although the burst was already
    // playing.
    EXPECT_EQ(host.scores, (std::vector<int>{1000, 1000, 500}));
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"drop", "drop", "drop"}));
}

TEST_F(JarTest, AnUnknownJarOnlyPlaysTheDropSound) {
    host.scores.clear();
    host.sounds.clear();
    // 50011 is the rim tag of a jar, not a gather tag, so the lookup finds no jar and no points
    // are given.
    jars->playTubeBall(50011);
    EXPECT_TRUE(host.scores.empty());
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"drop"}));
}

}  // namespace
