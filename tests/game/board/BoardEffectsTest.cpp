/*
 * Checks the visual effects of the board: the row lightning, the shards of a burst, the turning of
 * a falling bubble and the sight that follows the finger. Each effect is started on a real board,
 * found again among the children of the node it was added to, and followed over enough frames to
 * see it end. Positions are compared in a common space, since the bubble layer scrolls inside the
 * board. Animations that a test looks for by name have to be loaded before the board is made.
 */
#include <cmath>

#include "board/BoardEffects.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/render/Sprite.h"
#include "game/board/ShootTestSandbox.h"

namespace {

class BoardEffectsTest : public ShootSandbox {
protected:
    // Looks at direct children only and returns the first armature with that name, or null, which
    // the tests also use to see that an effect has gone.
    engine::Armature* childNamed(engine::Node* parent, const std::string& name) const {
        for (engine::Node* child : parent->getChildren()) {
            auto* armature = dynamic_cast<engine::Armature*>(child);
            if (armature && armature->getArmatureName() == name) return armature;
        }
        return nullptr;
    }
    engine::Armature* rowBolt() const {
        for (engine::Node* child : board->getChildren()) {
            auto* armature = dynamic_cast<engine::Armature*>(child);
            if (armature && armature->getArmatureName() == "fx_shandianRow") return armature;
        }
        return nullptr;
    }
    // The rotation a node is drawn with on screen.
    static float worldRotation(const engine::Node* node) {
        // Adds up the rotations from the node to the root, which is enough as long as no ancestor
        // is skewed or mirrored.
        float degrees = 0.0f;
        for (; node; node = node->getParent()) degrees += node->getRotation();
        return degrees;
    }
};

// The bubbles sit in a layer that moves with the board's scroll; the bolt must land on the
// row as drawn, whatever the scroll, and leave once it has played.
TEST_F(BoardEffectsTest, ALightningBoltLiesAlongItsRowAtAnyScrollAndRemovesItself) {
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "FX_Skill/fx_shandianEnd/fx_shandianEnd.ExportJson"));
    makeBoard(1);
    for (float offset : {0.0f, 150.0f, -60.0f}) {
        board->setBoardOffset(offset);
        // The layer is moved by hand because no board step runs here to bring it in line with the
        // new offset.
        board->getBubbleLayer()->setPosition(0.0f, offset);
        BoardEffects::lightningRow(board, 2);
        engine::Armature* bolt = rowBolt();
        ASSERT_NE(bolt, nullptr) << offset;
        // getPosByRowAndCol already includes the offset, so it is taken off to get the place
        // inside the layer; the layer's own position adds it back in the conversion below.
        const engine::Vec2 cell = board->getPosByRowAndCol(2, 0) - engine::Vec2(0.0f, offset);
        const engine::Vec2 drawn = board->convertToNodeSpace(board->getBubbleLayer()->convertToWorldSpace(cell));
        // Row 2 has 11 cells with centres from x = 35 to x = 685, so the bolt is centred on 360.
        const float middle = (board->getPosByRowAndCol(2, 0).x + board->getPosByRowAndCol(2, MapLayer::cellsInRow(2) - 1).x) * 0.5f;
        EXPECT_NEAR(bolt->getPositionY(), drawn.y, 0.01f) << offset;
        EXPECT_NEAR(bolt->getPositionX(), middle, 0.01f) << offset;
        // 40 frames are about 0.67 s, longer than the bolt lasts. Only the engine's loop runs, so
        // the board's step cannot alter the scroll meanwhile.
        for (int f = 0; f < 40 && rowBolt(); ++f) engine::Director::getInstance()->mainLoop(kDt);
        EXPECT_EQ(rowBolt(), nullptr) << "gone after its 0.45 s";
    }
    BoardEffects::lightningRow(board, -1);
    BoardEffects::lightningRow(board, MapLayer::kRows);
    EXPECT_EQ(rowBolt(), nullptr) << "rows off the grid make nothing";
}

TEST(ShardColour, FollowsTheBurstingArmature) {
    // A gem needs exactly one digit from 1 to 7 after "gem_": "gem_10" must not pass as "gem_1".
    // EXPECT_STREQ accepts two nulls as equal but tells null from an empty string.
    const struct {
        const char* armature;
        const char* colour;  // null: no shards
    } cases[] = {{"bubble_red", "red"}, {"bubble_purple", "purple"}, {"bubble_air", "air"},
                 {"bubble_rock", "rock"}, {"fx_cat", "sky"}, {"heidong", "heidong"},
                 {"gem_1", "red"}, {"gem_7", "purple"}, {"gem_8", nullptr}, {"gem_", nullptr},
                 {"gem_10", nullptr}, {"fx_zhadan", nullptr}, {"", nullptr}};
    for (const auto& c : cases) {
        const char* got = BoardEffects::shardColourOf(c.armature);
        EXPECT_STREQ(got, c.colour) << c.armature;
    }
}

TEST_F(BoardEffectsTest, ABurstLeavesShardsInItsColourWhereItsPictureIsAndTheyGo) {
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("FX_Bubble/fx_pop/fx_pop.ExportJson"));
    makeBoard(1);
    board->setRemoveLogic(nullptr);
    Papaw* red = board->bubbles().cells()[2][1];
    // Keeps the bubble alive after it leaves the grid and its layer, because its armature is read
    // again once the shards appear.
    engine::RefGuard<Papaw> keep(red);
    board->takeOffGrid(red);
    red->removeBubble();
    engine::Armature* shards = nullptr;
    // The shards need not appear in the first frame; up to 10 frames are allowed, and the loop
    // stops at the first sight of them.
    for (int f = 0; f < 10 && !shards; ++f) {
        frame();
        shards = childNamed(board->getBubbleLayer(), "fx_pop_red");
    }
    ASSERT_NE(shards, nullptr);
    const engine::Vec2 at = red->m_Armature->getParent()->convertToWorldSpace(red->m_Armature->getPosition());
    EXPECT_NEAR(board->getBubbleLayer()->convertToWorldSpace(shards->getPosition()).distance(at), 0.0f, 0.01f);
    frames(40);
    EXPECT_EQ(childNamed(board->getBubbleLayer(), "fx_pop_red"), nullptr) << "gone after 0.36 s";
}

TEST_F(BoardEffectsTest, AFallingBubbleTurnsWithItsBodyWhileItsPictureStaysUpright) {
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "FX_Bubble/bubble_red/bubble_red.ExportJson"));
    makeBoard(1);
    Papaw* red = board->bubbles().cells()[2][1];
    ASSERT_EQ(red->m_KindData.key, "red");
    red->fallBubble();
    // At 6 radians a second an unhindered body turns about 2 radians, or 115 degrees, in 20
    // frames, far beyond the 10 degrees asked for below.
    red->GetBody()->SetAngularVelocity(6.0f);
    frames(20);
    engine::Node* picture = red->m_Armature->getBone("body")->getDisplay();
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(std::fabs(red->m_Armature->getRotation()), 10.0f) << "the node takes the body's angle";
    // The body's angle is in radians and counterclockwise, the node's rotation in degrees and
    // clockwise, hence the minus sign and the factor 180 / pi.
    EXPECT_NEAR(red->m_Armature->getRotation(), -red->GetBody()->GetAngle() * 57.29578f, 0.01f);
    EXPECT_NEAR(std::fmod(worldRotation(picture), 360.0f), 0.0f, 0.01f);
}

TEST_F(BoardEffectsTest, TheSightTurnsTowardTheFingerAndSettlesBackWhenItLifts) {
    readyBoard(kShootLevel);
    ASSERT_NE(board->getAimSight(), nullptr);
    const engine::Vec2 from = ready1();
    const struct {
        engine::Vec2 to;
        float degrees;  // clockwise from straight up
    } cases[] = {{from + engine::Vec2(300, 300), 45.0f}, {from + engine::Vec2(-100, 400), -14.04f},
                 {from + engine::Vec2(0, 500), 0.0f}};
    for (const auto& c : cases) {
        began(c.to);
        moved(c.to);
        frames(20);
        EXPECT_NEAR(board->getAimSight()->getRotation(), c.degrees, 0.5f) << c.to.x << "," << c.to.y;
        // Stands in for lifting the finger. No ended touch is sent, so nothing is shot and `from`
        // stays right for the next case.
        board->getAimLine()->setDrawing(false);
        frames(90);
        EXPECT_NEAR(board->getAimSight()->getRotation(), 0.0f, 0.5f) << "upright again";
    }
    EXPECT_TRUE(board->getAimSight()->isVisible());
}

}  // namespace
