#include <vector>

#include "game/board/RulesSandbox.h"

namespace {

// Level 101: row 0 is a red corner (0, 0) and blue; row 1 a red pair (1, 0), (1, 1) and
// yellow; a green bubble (2, 0) and a rock (3, 0) hang only from the red pair; a tile lies in
// the landing cell (2, 1).
class RulesMatchTest : public RulesSandbox {
protected:
    void SetUp() override {
        RulesSandbox::SetUp();
        startLevel(101);
    }

    // The shot reaches (1, 1) and lands in (2, 1), as the listener records it.
    Papaw* landInTwoOne(const char* key) {
        Papaw* shot = shotBelow(key, 2, 1);
        record(listener()->contactList, shot, board->bubbles().cells()[1][1], RowCol(2, 1));
        rules()->update(kDt);
        return bubbleMadeFor(2, 1);
    }
};

using Cells = std::vector<std::pair<int, int>>;

struct LandingCase {
    const char* key;
    Cells cleared;   // in the order of their removal
    Cells dropped;   // plain bubbles that lost their hold
    Cells inPlace;   // removed where they hang instead of dropping
    int combo;
};

TEST_F(RulesMatchTest, AShotClearsTheGroupItCompletesAndWhatHungFromIt) {
    const LandingCase cases[] = {
        // Three reds around the landing cell and the corner two cells away: four go.
        {"red", {{2, 1}, {1, 1}, {1, 0}, {0, 0}}, {{2, 0}}, {{3, 0}}, 1},
        // One alike neighbour is a miss: the shot stays.
        {"green", {}, {}, {}, 0},
        {"purple", {}, {}, {}, 0},
    };
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.key);
        startLevel(101);
        host = RecordingHost();
        std::list<engine::RefGuard<Papaw>> keep;
        for (Papaw* p : gridBubbles()) keep.emplace_back(p);
        Cells before;
        for (const auto& cell : occupied()) before.push_back(cell);

        Papaw* landed = landInTwoOne(c.key);
        ASSERT_NE(landed, nullptr);
        keep.emplace_back(landed);
        EXPECT_EQ(host.tilesCovered, 1) << "the landing cell holds a tile";
        EXPECT_EQ(host.combos, std::vector<int>{c.combo});
        expectTablesInStep();

        if (c.cleared.empty()) {
            EXPECT_EQ(landed->m_KindData.key, c.key);
            EXPECT_FALSE(landed->getIsWaitRemove());
            // Pushed up, so that it springs into place on its joints.
            EXPECT_FLOAT_EQ(landed->GetBody()->GetLinearVelocity().y, 30.0f);
            EXPECT_EQ(occupied().size(), before.size() + 1);
            EXPECT_EQ(std::count(host.sounds.begin(), host.sounds.end(), "miss"), 1);
            EXPECT_EQ(bubbleLayerChildrenNamed("lightball"), 1);
            continue;
        }
        // The landed bubble is the first cell of the group; the cells are empty at once.
        EXPECT_TRUE(landed->getIsWaitRemove());
        for (const auto& [r, col] : c.cleared) EXPECT_EQ(board->bubbles().cells()[r][col], nullptr) << r << "," << col;
        for (const auto& [r, col] : c.dropped) {
            EXPECT_EQ(board->bubbles().cells()[r][col], nullptr);
        }
        std::set<std::pair<int, int>> expected(before.begin(), before.end());
        for (const Cells* gone : {&c.cleared, &c.dropped, &c.inPlace})
            for (const auto& cell : *gone) expected.erase(cell);
        EXPECT_EQ(occupied(), expected);
        EXPECT_EQ(host.sureRemoves, static_cast<int>(c.cleared.size() + c.inPlace.size()));
        EXPECT_EQ(bubbleLayerChildrenNamed("lightball"), 0);
    }
}

TEST_F(RulesMatchTest, GroupMembersAreNumberedInFloodOrderAndFallenOnesDropOrGoInPlace) {
    Papaw* corner = board->bubbles().cells()[0][0];
    Papaw* pairLeft = board->bubbles().cells()[1][0];
    Papaw* pairRight = board->bubbles().cells()[1][1];
    Papaw* green = board->bubbles().cells()[2][0];
    Papaw* rock = board->bubbles().cells()[3][0];
    engine::RefGuard<Papaw> k1(corner), k2(pairLeft), k3(pairRight), k4(green), k5(rock);

    Papaw* landed = landInTwoOne("red");
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->getIRemoveIndex(), 1);
    EXPECT_EQ(pairRight->getIRemoveIndex(), 2);
    EXPECT_EQ(pairLeft->getIRemoveIndex(), 3);
    EXPECT_EQ(corner->getIRemoveIndex(), 4);
    // The green bubble drops through the field; the rock is removed where it hung.
    EXPECT_TRUE(green->getIsfall());
    EXPECT_FALSE(green->getIsWaitRemove());
    EXPECT_EQ(green->GetBody()->GetFixtureList()->GetFilterData().categoryBits, 0x0004);
    EXPECT_FALSE(rock->getIsfall());
    EXPECT_TRUE(rock->getIsWaitRemove());
    EXPECT_EQ(rock->getIRemoveIndex(), 0);
}

TEST_F(RulesMatchTest, RemovalsStartSevenHundredthsOfASecondApart) {
    Papaw* corner = board->bubbles().cells()[0][0];
    Papaw* pairLeft = board->bubbles().cells()[1][0];
    Papaw* pairRight = board->bubbles().cells()[1][1];
    engine::RefGuard<Papaw> k1(corner), k2(pairLeft), k3(pairRight);
    Papaw* landed = landInTwoOne("red");
    ASSERT_NE(landed, nullptr);
    engine::RefGuard<Papaw> k4(landed);

    Papaw* order[] = {landed, pairRight, pairLeft, corner};
    float started[4] = {-1, -1, -1, -1};
    const float dt = 0.005f;
    for (int f = 0; f <= 80; ++f) {
        for (int i = 0; i < 4; ++i)
            if (started[i] < 0 && order[i]->getIsRemoveBack()) started[i] = f * dt;
        engine::Director::getInstance()->mainLoop(dt);
    }
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(started[i], 0.07f * (i + 1), 0.011f) << i;
}

TEST_F(RulesMatchTest, AShotFiredAtThePairLandsClearsAndDropsInPlay) {
    const engine::Vec2 cell = board->getPosByRowAndCol(2, 1);
    Papaw* green = board->bubbles().cells()[2][0];
    engine::RefGuard<Papaw> keep(green);
    takeAway(3, 0);  // the rock would stand in the shot's way
    shoot("red", b2Vec2(cell.x / 32.0f, cell.y / 32.0f - 8.0f), b2Vec2(0.0f, 50.0f));

    const bool cleared = tickUntil([&] { return !board->bubbles().cells()[1][1]; }, 60);
    ASSERT_TRUE(cleared) << board->getHitCell().row << "," << board->getHitCell().column << " boardOffset "
                         << board->getBoardOffset() << " bubbles " << occupied().size();
    EXPECT_EQ(board->bubbles().cells()[1][0], nullptr);
    EXPECT_EQ(board->bubbles().cells()[0][0], nullptr);
    EXPECT_EQ(board->bubbles().cells()[2][1], nullptr);
    EXPECT_EQ(host.combos, std::vector<int>{1});
    // Everything else still hangs: the blue top row and the yellow row.
    EXPECT_EQ(occupied().size(), 10u + 8u);
    EXPECT_TRUE(green->getIsfall());
    expectTablesInStep();
    const float startY = green->GetBody()->GetPosition().y;
    tick(20);
    EXPECT_LT(green->GetBody()->GetPosition().y, startY - 1.0f) << "the green bubble falls";
}

TEST_F(RulesMatchTest, ATopRowEmptiedLetsEveryBubbleFall) {
    for (int column = 0; column < 11; ++column) takeAway(0, column);
    std::list<RowCol> expected;
    for (const auto& [r, c] : occupied()) expected.emplace_back(r, c);
    EXPECT_EQ(rules()->checkFallBubble(), expected);
}

// The board keeps per cell whether its bubble is on its way out; the fall rule reads that, so
// it must follow the bubble's flags, and a bubble that left its cell must not speak for the
// bubble hung there after it.
TEST_F(RulesMatchTest, ABubbleOnItsWayOutHoldsNothingAndSpeaksOnlyForItsOwnCell) {
    const std::list<RowCol> cutOff = {{1, 0}, {1, 1}, {2, 0}, {3, 0}};
    Papaw* left = board->bubbles().cells()[1][0];
    Papaw* right = board->bubbles().cells()[1][1];
    engine::RefGuard<Papaw> keep(right);
    EXPECT_TRUE(rules()->checkFallBubble().empty());
    left->setIsWaitRemove(true);
    right->setIsRemoving(true);
    EXPECT_EQ(rules()->checkFallBubble(), cutOff);
    left->setIsWaitRemove(false);
    right->setIsRemoving(false);
    EXPECT_TRUE(rules()->checkFallBubble().empty());
    right->setIsWaitRemove(true);
    board->takeOffGrid(right);
    LEVELDATA record;
    record.key = "red";
    record.x = 1;
    record.y = 1;
    ASSERT_NE(board->placeLevelBubble(record), nullptr);
    EXPECT_TRUE(rules()->checkFallBubble().empty()) << "the new bubble holds";
    right->setIsRemoving(true);
    right->setIsWaitRemove(false);
    right->setIsWaitRemove(true);
    EXPECT_TRUE(rules()->checkFallBubble().empty()) << "the old one no longer speaks for the cell";
    left->setIsRemoving(true);
    EXPECT_EQ(rules()->checkFallBubble(), (std::list<RowCol>{{1, 0}, {2, 0}, {3, 0}})) << "the green hangs from the left";
}

TEST_F(RulesMatchTest, OnlyTheFirstOfTwoShotsInOneFrameLands) {
    Papaw* first = shotBelow("green", 2, 1);
    Papaw* second = shotBelow("purple", 2, 5);
    engine::RefGuard<Papaw> keep(second);
    record(listener()->contactList, first, board->bubbles().cells()[1][1], RowCol(2, 1));
    record(listener()->contactList, second, board->bubbles().cells()[1][5], RowCol(2, 5));
    board->recordHitCell(RowColF(2.0f, 1.0f));
    rules()->update(kDt);

    ASSERT_NE(board->bubbles().cells()[2][1], nullptr);
    EXPECT_EQ(board->bubbles().cells()[2][1]->m_KindData.key, "green");
    EXPECT_EQ(board->bubbles().cells()[2][5], nullptr);
    EXPECT_TRUE(listener()->contactList.empty());
    EXPECT_NE(second->GetBody(), nullptr) << "the second shot flies on";
    EXPECT_EQ(second->getRowIndex(), -1);
}

TEST_F(RulesMatchTest, ALandedBubbleSpringsIntoItsCellAndFiresLightningNextToIt) {
    takeAway(1, 3);
    Papaw* lightning = hangRecord("lightning", 1, 3);
    ASSERT_NE(lightning, nullptr);
    engine::RefGuard<Papaw> keep(lightning);
    std::list<engine::RefGuard<Papaw>> row;
    for (int c = 0; c < 10; ++c)
        if (board->bubbles().cells()[1][c]) row.emplace_back(board->bubbles().cells()[1][c]);

    Papaw* shot = shotBelow("purple", 2, 3);
    record(listener()->contactList, shot, board->bubbles().cells()[1][2], RowCol(2, 3));
    rules()->update(kDt);
    Papaw* landed = bubbleMadeFor(2, 3);
    ASSERT_NE(landed, nullptr);
    // The lightning next to it cleared its whole row; the purple bubble then had no hold.
    for (int c = 0; c < 10; ++c) EXPECT_EQ(board->bubbles().cells()[1][c], nullptr) << c;
    EXPECT_TRUE(lightning->getIsWaitRemove());
    EXPECT_TRUE(landed->getIsfall());
    expectTablesInStep();
}

TEST_F(RulesMatchTest, ContactSoundsPlayOncePerFrame) {
    Papaw* a = board->bubbles().cells()[1][3];
    Papaw* b = board->bubbles().cells()[1][4];
    for (int i = 0; i < 3; ++i) listener()->wallList.push_back(contactOf(a, b));
    for (int i = 0; i < 2; ++i) listener()->bucketList.push_back(contactOf(a, b));
    rules()->update(kDt);
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"bucket", "wall"}));
    EXPECT_TRUE(listener()->wallList.empty());
    EXPECT_TRUE(listener()->bucketList.empty());
}

}  // namespace
