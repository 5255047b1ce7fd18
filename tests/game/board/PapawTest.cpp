/*
 * Checks a Papaw bubble from its creation to its removal: the body, springs and picture that
 * initBody gives it, the hits it takes, its fall, and its change into a booster or another gem
 * colour. The tests build a level with makeBoard, take a bubble from the grid or make one with
 * launcherBubble, order a change, then read the body, the armature's current movement and the
 * host's records. Part of a change happens inside the call and the rest needs frames, so the frame
 * counts between checks matter. A bubble read after it has left the scene is held by a RefGuard.
 */
#include <cfloat>
#include <list>

#include "board/GB2ShapeCache.h"
#include "board/PapawDown.h"
#include "engine/base/Random48.h"
#include "engine/armature/Armature.h"
#include "game/board/BoardSandbox.h"

namespace {

// Needs makeBoard before launcherBubble, which takes the world and the anchor body from the board.
class PapawTest : public BoardSandbox {
protected:
    // A bubble of a kind, off the grid, hung on the board's anchor at ready spot 1.
    Papaw* launcherBubble(const std::string& key, int colour = 0, const std::string& overlay = "N") {
        LEVELDATA record;
        record.key = key;
        record.C = colour;
        record.F = overlay;
        Papaw* bubble = Papaw::create(record, board);
        // The cell (-1, -1) means no cell, so the place comes from the last argument, the ready
        // spot.
        bubble->initBody(board->getWorld(), board->getAnchorBody(), RowCol(-1, -1), false, 1);
        board->addChild(bubble, 4999);
        return bubble;
    }
    static std::string movementOf(engine::Armature* node) { return node->getAnimation()->getCurrentMovementID(); }
    // Box2D gives a body one edge for each joint it takes part in, so counting edges counts
    // joints. The body must not be null.
    static int jointCount(b2Body* body) {
        int n = 0;
        for (b2JointEdge* e = body->GetJointList(); e; e = e->next) ++n;
        return n;
    }
};

TEST_F(PapawTest, BoardAndLauncherBodiesDifferAsTheKindTableSays) {
    makeBoard(1);
    struct Case {
        Papaw* bubble;
        // Radii are in metres at 32 points each: 1.0 is 32 points for the board bubble, 0.5625 is
        // 18 points for the launcher's. The launcher bubble also has no gravity, so it does not
        // sink while it waits.
        float radius, density, restitution, gravity;
    } cases[] = {{board->bubbles().cells()[0][0], 1.0f, 1.2f, 0.0f, 1.0f}, {launcherBubble("red"), 0.5625f, 0.0f, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        b2Body* body = c.bubble->GetBody();
        ASSERT_NE(body, nullptr);
        b2Fixture* f = body->GetFixtureList();
        EXPECT_FLOAT_EQ(f->GetShape()->m_radius, c.radius);
        EXPECT_FLOAT_EQ(f->GetDensity(), c.density);
        EXPECT_FLOAT_EQ(f->GetRestitution(), c.restitution);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.0f);
        EXPECT_FLOAT_EQ(body->GetGravityScale(), c.gravity);
        EXPECT_EQ(f->GetFilterData().categoryBits, 0x0002);
        EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
        // The cast back from the integer adjusts nothing, so the body must store the armature's
        // address as an engine::Node pointer, not as some other base.
        EXPECT_EQ(reinterpret_cast<engine::Node*>(body->GetUserData().pointer), c.bubble->m_Armature);
        EXPECT_EQ(c.bubble->m_Armature->getParent(), c.bubble);
        EXPECT_TRUE(c.bubble->m_Jointed);
        ASSERT_EQ(jointCount(body), 4);
        for (b2JointEdge* e = body->GetJointList(); e; e = e->next) {
            // The static_cast relies on every joint of a fresh bubble being a distance joint;
            // another joint type added in initBody would make these reads invalid.
            auto* spring = static_cast<b2DistanceJoint*>(e->joint);
            EXPECT_EQ(spring->GetBodyA(), board->getAnchorBody());
            // About 0.1414 m, the diagonal of a square with 0.1 m sides.
            EXPECT_NEAR(spring->GetLength(), 0.1f * std::sqrt(2.0f), 1e-4f);
            // Box2D holds a distance joint rigid when its minimum and maximum length are equal. A
            // minimum near zero and a huge maximum leave the spring free to stretch and shrink.
            EXPECT_LE(spring->GetMinLength(), b2_linearSlop) << "a spring, not a rod";
            EXPECT_GE(spring->GetMaxLength(), 1.0e6f);
            // Launcher bodies have no density, so their springs carry no stiffness.
            if (c.density > 0) {
                EXPECT_GT(spring->GetStiffness(), 0.0f);
            }
            EXPECT_EQ(spring->GetDamping(), 0.0f);
            EXPECT_TRUE(spring->GetCollideConnected());
        }
    }
    // Body positions are in metres and getReadyPos is in points, hence the factor 32.
    const b2Vec2 spot = cases[1].bubble->GetBody()->GetPosition();
    EXPECT_FLOAT_EQ(spot.x * 32, board->getReadyPos(1).x);
    EXPECT_FLOAT_EQ(spot.y * 32, board->getReadyPos(1).y);
}

TEST_F(PapawTest, GemsTakeTheirColourPictureAndTheGemShape) {
    makeBoard(4);
    Papaw* gem = launcherBubble("gem", 4);
    ASSERT_NE(gem->m_Armature, nullptr);
    EXPECT_EQ(gem->m_Armature->getArmatureName(), "gem_4");
    EXPECT_EQ(movementOf(gem->m_Armature), "gem_4_Static");
    const GB2ShapeCache::BodyDef* shape = GB2ShapeCache::sharedGB2ShapeCache()->findBody("gem");
    int fixtures = 0;
    for (b2Fixture* f = gem->GetBody()->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
    // A gem's fixtures come from the shape cache, one for each entry; if the cache has no gem
    // shape, the body is expected to have none.
    EXPECT_EQ(fixtures, shape ? static_cast<int>(shape->fixtures.size()) : 0);

    LEVELDATA hidden;
    hidden.key = "gem";
    hidden.I = 2;
    hidden.C = 4;
    Papaw* none = Papaw::create(hidden, board);
    none->initBody(board->getWorld(), board->getAnchorBody(), RowCol(-1, -1), true, 1);
    EXPECT_EQ(none->m_Armature, nullptr);
    EXPECT_EQ(none->GetBody(), nullptr);
}

TEST_F(PapawTest, BlackHoleTakesTwoHitsAndGoesOnTheThird) {
    makeBoard(1);
    Papaw* hole = board->bubbles().cells()[1][3];
    ASSERT_EQ(hole->category(), BubbleCategory::BlackHole);
    // Each row holds the movement that starts with the hit and the resting one that follows it by
    // itself.
    const char* expected[][2] = {{"heidong_Hit", "heidong_Static01"}, {"heidong_Hit01", "heidong_Static02"}};
    for (auto& step : expected) {
        EXPECT_TRUE(hole->reduceLife());
        EXPECT_EQ(movementOf(hole->m_Armature), step[0]);
        frames(10);
        EXPECT_EQ(movementOf(hole->m_Armature), step[1]);
    }
    // The third hit is answered with false and changes nothing else: the count stays at 1 instead
    // of reaching 0, and no new hit movement starts.
    EXPECT_FALSE(hole->reduceLife());
    EXPECT_EQ(hole->getLefe(), 1);
    EXPECT_EQ(movementOf(hole->m_Armature), "heidong_Static02");
}

TEST_F(PapawTest, DelayedRemovalsStartByTheirIndexAndRunOnce) {
    makeBoard(1);
    // The bubbles alone: without the rules nothing around the top row falls.
    board->setRemoveLogic(nullptr);
    Papaw* group[] = {board->bubbles().cells()[0][3], board->bubbles().cells()[0][4], board->bubbles().cells()[0][5],
                      board->bubbles().cells()[0][6]};
    int started[4] = {-1, -1, -1, -1};
    // Finished removals take the bubbles out of the scene, yet the loop below still asks them for
    // their state, so the list keeps them alive.
    std::list<engine::RefGuard<Papaw>> keep;
    for (int i = 0; i < 4; ++i) {
        keep.emplace_back(group[i]);
        // As the rules do: the cell is emptied before the removal is ordered.
        board->takeOffGrid(group[i]);
        // The index has to be set before removeBubble, as it decides how long the removal waits.
        group[i]->setIRemoveIndex(i);
        group[i]->removeBubble();
        group[i]->removeBubble();
    }
    EXPECT_EQ(host.sureRemoves, 4) << "a second order is ignored";
    const float dt = 0.01f;
    for (int f = 0; f <= 30; ++f) {
        // Sampled before the step, so f is the number of steps already made. The 31 passes reach
        // 0.30 s, past the last expected start at 0.21 s.
        for (int i = 0; i < 4; ++i)
            if (started[i] < 0 && group[i]->getIsRemoveBack()) started[i] = f;
        board->update(dt);
        engine::Director::getInstance()->mainLoop(dt);
    }
    // Index 3 should start at 3 * 0.07 = 0.21 s, which is frame 21; the tolerance allows a shift
    // of one frame.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(started[i] * dt, i * 0.07f, 0.015f) << i;
    // Plain blue bubbles: 5 points and one removal sound each, once, pitched by its place.
    EXPECT_EQ(host.scores, std::vector<int>(4, 5));
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"remove 0", "remove 1", "remove 2", "remove 3"}));
}

TEST_F(PapawTest, RemovalAnimationShowsTheRemovalThenLeavesTheScene) {
    makeBoard(1);
    Papaw* red = board->bubbles().cells()[2][1];
    engine::RefGuard<Papaw> keep(red);
    board->takeOffGrid(red);
    red->removeBubble();
    frame();
    // After one frame the body is gone while the node stays in the scene to play its removal.
    EXPECT_EQ(red->GetBody(), nullptr);
    EXPECT_TRUE(red->getIsRemoving());
    EXPECT_EQ(red->getTag(), 75687);
    EXPECT_EQ(movementOf(red->m_Armature), "bubble_red_Remove");
    frames(15);
    EXPECT_EQ(host.showRemoves, 1);
    EXPECT_EQ(red->getParent(), nullptr);
}

TEST_F(PapawTest, RemovingABubbleOverATileHitsTheTile) {
    makeBoard(1);
    Papaw* above = board->bubbles().cells()[1][1];
    board->takeOffGrid(above);
    above->removeBubble();
    // No frame has run yet: removeBubble itself starts the hit on the tile in the bubble's cell.
    EXPECT_EQ(movementOf(board->tileAt(1, 1)->m_Armature), "fx_star_Hit");
    frames(10);
    EXPECT_EQ(movementOf(board->tileAt(1, 1)->m_Armature), "fx_star_Static");
}

TEST_F(PapawTest, AFallingBubbleLetsGoAndPassesHangingOnes) {
    makeBoard(1);
    Papaw* cloudy = board->bubbles().cells()[0][2];
    cloudy->fallBubble();
    b2Body* body = cloudy->GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(jointCount(body), 0);
    EXPECT_TRUE(cloudy->getIsfall());
    EXPECT_TRUE(cloudy->getIsRemoving());
    EXPECT_FALSE(cloudy->getIsFunction());
    EXPECT_EQ(movementOf(cloudy->m_Overlay), "fx_yunduo_Remove");
    b2Fixture* f = body->GetFixtureList();
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x0004);
    // The mask leaves out 0x0002, the category of hanging bubbles: 0x0002 & 0xFFFD is 0. Box2D
    // needs both sides to agree, so this one mask is enough although hanging bubbles accept
    // everything.
    EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFD);
    EXPECT_FLOAT_EQ(f->GetDensity(), 100.0f);
    EXPECT_FLOAT_EQ(f->GetFriction(), 10.8f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.6f);
    // Read before any frame, so the downward speed comes from fallBubble and not from gravity.
    EXPECT_LT(body->GetLinearVelocity().y, 0.0f);
    const float startY = body->GetPosition().y;
    frames(30);
    EXPECT_LT(body->GetPosition().y, startY - 1.0f) << "it drops through the row below";
}

// Falls draw from the same seeded stream as the launcher and the hairballs, so a seed gives
// one run: four draws, the spin the fourth.
TEST_F(PapawTest, AFallDrawsItsFourNumbersFromTheGamesOneRandomStream) {
    makeBoard(1);
    engine::Random48::shared().seed(99);
    // Four draws for the fall and a fifth to show where the stream must stand afterwards.
    long draws[5];
    for (long& d : draws) d = engine::Random48::shared().next31();
    // Seeding again rewinds the stream, so the fall gets the same numbers just recorded.
    engine::Random48::shared().seed(99);
    Papaw* bubble = board->bubbles().cells()[0][2];
    bubble->fallBubble();
    // The draw is divided by 2^31 to give a fraction from 0 to 1, then scaled to at most 5 radians
    // per second; a draw of 1073741824 would give 2.5.
    EXPECT_FLOAT_EQ(bubble->GetBody()->GetAngularVelocity(),
                    5.0f * static_cast<float>(static_cast<double>(draws[3]) / 2147483648.0));
    // One draw more or fewer in fallBubble would shift every later user of the stream, and this
    // value would differ.
    EXPECT_EQ(engine::Random48::shared().next31(), draws[4]);
}

TEST_F(PapawTest, BoostersReplaceThePictureAndSetTheirFixture) {
    makeBoard(4);
    struct Case {
        void (Papaw::*convert)();
        const char* name;
        bool sensor;
        int z;
    } cases[] = {{&Papaw::changeToHuoQiu, "fx_fireball", true, 5001},
                 {&Papaw::changeToZhaDan, "fx_zhadan", false, 5001},
                 {&Papaw::changeToCaiQiu, "fx_caiqiu", false, 4999}};
    for (const Case& c : cases) {
        Papaw* bubble = launcherBubble("red");
        engine::Armature* old = bubble->m_Armature;
        (bubble->*c.convert)();
        EXPECT_NE(bubble->m_Armature, old);
        EXPECT_EQ(old->getParent(), nullptr);
        EXPECT_EQ(bubble->m_Armature->getArmatureName(), c.name);
        EXPECT_EQ(bubble->m_Armature->getTag(), 8888);
        EXPECT_EQ(bubble->m_KindData.armature, c.name);
        EXPECT_EQ(movementOf(bubble->m_Armature), std::string(c.name) + "_Round");
        // The body must point to the new armature, or a lookup from body to node would still reach
        // the replaced one.
        EXPECT_EQ(reinterpret_cast<engine::Node*>(bubble->GetBody()->GetUserData().pointer), bubble->m_Armature);
        // A Box2D sensor reports overlaps but pushes nothing, so of the three only the fireball
        // passes through what it touches.
        EXPECT_EQ(bubble->GetBody()->GetFixtureList()->IsSensor(), c.sensor);
        // The flags add up as 0 or 1, so a sum of 1 means exactly one booster kind is set.
        EXPECT_EQ(bubble->getIsHuoQiu() + bubble->getIsZhaDan() + bubble->getIsCaiQiu(), 1);
        EXPECT_TRUE(bubble->getIsSkill());
        EXPECT_EQ(bubble->getLocalZOrder(), c.z);
    }
}

TEST_F(PapawTest, GemColourChangeCarriesTheCloudToTheNewPicture) {
    makeBoard(4);
    Papaw* gem = launcherBubble("gem", 2, "cloud");
    engine::Armature* cloud = gem->m_Overlay;
    ASSERT_NE(cloud, nullptr);
    gem->changeBaoshiColor(5);
    EXPECT_EQ(gem->m_KindData.C, 5);
    EXPECT_EQ(gem->m_Armature->getArmatureName(), "gem_5");
    // The same cloud node is moved under the new armature, not built again, so m_Overlay stays
    // valid for concealBody and removeYunduo.
    EXPECT_EQ(gem->m_Overlay, cloud);
    EXPECT_EQ(cloud->getParent(), gem->m_Armature);
    EXPECT_EQ(reinterpret_cast<engine::Node*>(gem->GetBody()->GetUserData().pointer), gem->m_Armature);
    frame();
    gem->concealBody();
    EXPECT_FALSE(cloud->isVisible());
    gem->removeYunduo();
    EXPECT_EQ(movementOf(cloud), "fx_yunduo_Remove");
}

TEST_F(PapawTest, BubblesWithoutAPictureIgnoreAnimationCalls) {
    makeBoard(4);
    LEVELDATA record;
    record.key = "gem";
    record.I = 1;
    Papaw* bare = Papaw::create(record, board);
    engine::RefGuard<Papaw> keep(bare);  // outlives its removal, so the test can look at it
    bare->initBody(board->getWorld(), board->getAnchorBody(), RowCol(-1, -1), false, 1);
    board->addChild(bare);
    bare->playRound();
    bare->playArmature("Add");
    bare->playHit();
    bare->playMoving();
    // The moving flag is set even when there is no animation to play.
    EXPECT_TRUE(bare->getIsMoving());
    bare->removeBubble();
    frames(2);
    EXPECT_EQ(bare->getParent(), nullptr) << "without a picture it leaves at once";
}

TEST_F(PapawTest, BubblesOffTheGridLookUpNoCell) {
    makeBoard(1);
    GuankaData::getInstance()->levelType = 0;
    Papaw* shot = launcherBubble("red");
    engine::RefGuard<Papaw> keep(shot);
    const engine::Vec2 where = shot->m_Armature->getPosition();
    shot->removeBubble();
    frame();
    EXPECT_TRUE(shot->getIsRemoveBack());
    // A snap to a cell would have moved the armature; with the cell at (-1, -1) the removal plays
    // where the bubble is.
    EXPECT_EQ(shot->m_Armature->getPosition(), where) << "no cell to snap to";
    frames(15);
    EXPECT_EQ(shot->getParent(), nullptr);
}

TEST_F(PapawTest, LauncherMovementsReturnToStaticUnlessShot) {
    makeBoard(4);
    Papaw* ready = launcherBubble("blue");
    ready->playArmature("Add");
    EXPECT_EQ(movementOf(ready->m_Armature), "bubble_blue_Add");
    frames(10);
    EXPECT_EQ(movementOf(ready->m_Armature), "bubble_blue_Static");
    ready->playRound();
    EXPECT_EQ(movementOf(ready->m_Armature), "bubble_blue_Round");
    ready->playMoving();
    // Once playMoving has run, the Round and Add requests are ignored, so a shot keeps its flight
    // movement.
    ready->playRound();
    ready->playArmature("Add");
    EXPECT_EQ(movementOf(ready->m_Armature), "bubble_blue_Moving");
}

}  // namespace
