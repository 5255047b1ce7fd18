/*
 * Checks how the rules treat each special bubble, booster and catcher without flying a real shot.
 * A test hangs bubbles on an empty field, puts contacts straight into the listener's lists, and
 * calls the rules' update once to have them handled. The grid and the flags are checked right
 * after that call, while scores, sounds and follow-up removals mostly need a wait. Bubbles that a
 * test inspects after their removal are held by reference guards, through keepAll or a guard of
 * their own.
 */
#include <vector>

#include "board/BottomLayer.h"
#include "board/Obstacle.h"
#include "game/board/RulesSandbox.h"

namespace {

// An empty field (level 4) on which each test hangs the bubbles it needs.
class SpecialBubblesTest : public RulesSandbox {
protected:
    void SetUp() override {
        RulesSandbox::SetUp();
        // Tests that loop over cases call this again at the top of each pass to start from an
        // empty field.
        startLevel(4);
    }

    void fillRow(int row, const char* key) {
        // Cells already taken are skipped, so a test can hang its special bubbles first and fill
        // in the rest of the row around them.
        for (int c = 0; c < MapLayer::cellsInRow(row); ++c)
            if (!board->bubbles().cells()[row][c]) hangRecord(key, row, c);
    }

    // Keeps every bubble of the board alive for the checks after its removal.
    void keepAll() {
        // Covers just the bubbles on the grid at the time of the call; a shot made later needs its
        // own guard if it is read after it vanishes.
        for (Papaw* p : gridBubbles()) kept.emplace_back(p);
    }

    // Returns null for an empty cell. The indices are not checked, so they must lie inside the
    // grid.
    Papaw* at(int row, int column) const { return board->bubbles().cells()[row][column]; }

    std::list<engine::RefGuard<Papaw>> kept;
};

TEST_F(SpecialBubblesTest, AnAirBubblePopsAndTheShotFliesOn) {
    fillRow(0, "blue");
    Papaw* air = hangRecord("air", 1, 4);
    keepAll();
    Papaw* shot = shotBelow("red", 1, 4);
    // (2, 4) is the cell where the shot would land if the air bubble stopped it; the checks below
    // show that it does not.
    record(listener()->kongqiList, shot, air, RowCol(2, 4));
    rules()->update(kDt);

    EXPECT_EQ(at(1, 4), nullptr);
    EXPECT_TRUE(air->getIsWaitRemove());
    EXPECT_NE(shot->GetBody(), nullptr);
    EXPECT_TRUE(shot->getIsShootBubble());
    // Row -1 means that the shot has no cell. Together with its body and its shoot flag this shows
    // that it is still in flight.
    EXPECT_EQ(shot->getRowIndex(), -1);
    // The cell is emptied during the update, but the score is looked for only after the removal
    // has had time to run.
    wait(0.1f);
    EXPECT_EQ(host.scores, std::vector<int>{20});
    EXPECT_TRUE(listener()->kongqiList.empty());
}

TEST_F(SpecialBubblesTest, LightningClearsItsWholeRowAndWhatHungBelowFalls) {
    // Rows 1 and 2 differ in length, ten and eleven cells, so the expected counts must follow
    // cellsInRow.
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        startLevel(4);
        // A fresh host and an empty kept list stop counts and bubbles of the first pass from
        // leaking into the second.
        host = RecordingHost();
        kept.clear();
        for (int r = 0; r <= 3; ++r) fillRow(r, "blue");
        // Frees two cells of the full row for the lightning bubbles, the one that is hit and a
        // second that gets caught in the clearing.
        takeAway(row, 4);
        takeAway(row, 7);
        Papaw* lightning = hangRecord("lightning", row, 4);
        Papaw* second = hangRecord("lightning", row, 7);
        keepAll();
        // Looked up before the update, because the cell no longer leads to this bubble once it
        // falls.
        Papaw* below = at(3, 5);

        Papaw* shot = shotBelow("red", row + 1, 4);
        record(listener()->shanDianList, shot, lightning, RowCol(row + 1, 4));
        rules()->update(kDt);

        for (int c = 0; c < MapLayer::cellsInRow(row); ++c) EXPECT_EQ(at(row, c), nullptr) << c;
        // For row 1 this is ten cells and the shot, so 11; for row 2 it is 12.
        EXPECT_EQ(host.sureRemoves, MapLayer::cellsInRow(row) + 1) << "the row and the shot";
        for (int c = 0; c < 11; ++c) EXPECT_NE(at(0, c), nullptr);
        // What hung below the row falls; the rows above it stay.
        EXPECT_TRUE(below->getIsfall());
        for (int r = 0; r < row; ++r) EXPECT_NE(at(r, 5), nullptr) << r;
        expectTablesInStep();
        // Both lightning bubbles fire the row again when their removal runs: nothing is left.
        wait(0.2f);
        EXPECT_TRUE(lightning->getIsShanDianRemoving());
        EXPECT_TRUE(second->getIsRemoveBack());
        // The count must not have grown during the wait: the repeated firing finds the row empty
        // and removes nothing twice.
        EXPECT_EQ(host.sureRemoves, MapLayer::cellsInRow(row) + 1);
    }
}

TEST_F(SpecialBubblesTest, ARockGoesWhenAPlainNeighbourPops) {
    fillRow(0, "blue");
    hangRecord("red", 1, 0);
    Papaw* red = hangRecord("red", 1, 1);
    Papaw* rock = hangRecord("rock", 1, 2);
    keepAll();
    // The red shot at (2, 1) touches the reds at (1, 0) and (1, 1) and completes a group of three.
    // The rock at (1, 2) is next to (1, 1).
    Papaw* shot = shotBelow("red", 2, 1);
    record(listener()->contactList, shot, red, RowCol(2, 1));
    rules()->update(kDt);
    // A rock is never part of a group; it hangs from the top row and waits.
    EXPECT_EQ(at(1, 2), rock);
    EXPECT_FALSE(rock->getIsWaitRemove());
    // The rock goes when its neighbour's removal runs, not when the group is found, so it needs
    // time to pass.
    wait(0.3f);
    EXPECT_EQ(at(1, 2), nullptr);
    EXPECT_TRUE(rock->getIsRemoveBack());
    EXPECT_EQ(std::count(host.sounds.begin(), host.sounds.end(), "rock"), 1);
}

TEST_F(SpecialBubblesTest, ACloudHidesItsBubbleUntilABubbleLandsNextToIt) {
    struct Case {
        const char* shot;
        bool cleared;
    } cases[] = {{"red", true}, {"green", false}};
    // Both shots land in the same cell. Red makes three with the two reds, so the clouded bubble
    // goes as well; green matches nothing and just uncovers it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        startLevel(4);
        kept.clear();
        fillRow(0, "blue");
        hangRecord("red", 1, 0);
        Papaw* clouded = hangRecord("red", 1, 1, 0, 0, "cloud");
        keepAll();
        ASSERT_TRUE(clouded->getIsFunction());
        ASSERT_NE(clouded->m_Overlay, nullptr);
        Papaw* shot = shotBelow(c.shot, 2, 1);
        record(listener()->contactList, shot, clouded, RowCol(2, 1));
        rules()->update(kDt);
        // Matching ignores the cloud; any landing next to it blows it away.
        EXPECT_FALSE(clouded->getIsFunction());
        EXPECT_EQ(clouded->m_Overlay->getAnimation()->getCurrentMovementID(), "fx_yunduo_Remove");
        EXPECT_EQ(clouded->getIsWaitRemove(), c.cleared);
    }
}

TEST_F(SpecialBubblesTest, ABlackHoleSwallowsTwoShotsAndBreaksOnTheThird) {
    fillRow(0, "blue");
    Papaw* hole = hangRecord("blackhole", 1, 4);
    keepAll();
    for (int hit = 1; hit <= 3; ++hit) {
        SCOPED_TRACE(hit);
        Papaw* shot = shotBelow("red", 2, 4);
        // The hole takes the shot away during the update, and the guard keeps the object readable
        // for the checks that follow.
        engine::RefGuard<Papaw> keepShot(shot);
        record(listener()->heiDongList, shot, hole, RowCol(2, 4));
        // A landing recorded in the same frame waits for the next one.
        record(listener()->contactList, shot, at(0, 0), RowCol(2, 4));
        rules()->update(kDt);
        EXPECT_EQ(shot->GetBody(), nullptr) << "the shot vanished";
        EXPECT_EQ(at(2, 4), nullptr);
        EXPECT_EQ(std::count(host.sounds.begin(), host.sounds.end(), "into_blackhole"), hit);
        // Expected values are 2, 1 and 1: the third hit removes the hole and leaves the counter at
        // 1 instead of taking it to 0.
        EXPECT_EQ(hole->getLefe(), hit < 3 ? 3 - hit : 1);
        EXPECT_EQ(hole->getIsWaitRemove(), hit == 3);
        EXPECT_EQ(at(1, 4) == hole, hit < 3);
        // The landing is still queued and names a shot that has lost its body, so it is dropped
        // before time moves on.
        listener()->contactList.clear();
        wait(0.1f);
    }
    // One score in total: the two swallowed shots earn nothing and the break earns 300.
    EXPECT_EQ(host.scores, std::vector<int>{300});
}

TEST_F(SpecialBubblesTest, AGemTakesTheShotsColourOrBreaksOnItsOwn) {
    struct Case {
        const char* shot;  // yellow has colour 3, sky colour 5
        bool breaks;
    } cases[] = {{"yellow", true}, {"sky", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        startLevel(4);
        host = RecordingHost();
        kept.clear();
        fillRow(0, "blue");
        fillRow(1, "blue");
        // The last argument is the gem's colour, here 3. The one before it is 0 for the gem itself
        // and 1 for the six cells that it covers.
        Papaw* gem = hangRecord("gem", 3, 5, 0, 3);
        std::vector<RowCol> covered;
        GetAround(3, 5, covered);
        for (const RowCol& cell : covered) hangRecord("gem", cell.row, cell.column, 1, 3);
        // Row 2 is filled after the gem, because (2, 5) and (2, 6) belong to its covered cells and
        // fillRow leaves them alone.
        fillRow(2, "blue");
        keepAll();
        ASSERT_NE(gem->GetBody(), nullptr);

        Papaw* shot = shotBelow(c.shot, 5, 5);
        record(listener()->gemList, shot, gem, RowCol(5, 5));
        rules()->update(kDt);
        // Yellow has the gem's own colour, so gem, covered cells and shot all go. Sky does not
        // match: the gem turns to colour 5 and the shot stays at (5, 5) as an ordinary bubble.
        if (c.breaks) {
            EXPECT_TRUE(gem->getIsWaitRemove());
            for (const RowCol& cell : covered) EXPECT_EQ(at(cell.row, cell.column), nullptr);
            EXPECT_EQ(at(5, 5), nullptr);
            EXPECT_TRUE(shot->getIsWaitRemove());
            wait(0.1f);
            EXPECT_EQ(std::count(host.sounds.begin(), host.sounds.end(), "gem"), 1);
        } else {
            EXPECT_EQ(gem->m_KindData.C, 5);
            EXPECT_EQ(gem->m_Armature->getArmatureName(), "gem_5");
            ASSERT_NE(at(5, 5), nullptr);
            EXPECT_EQ(at(5, 5)->m_KindData.key, "sky");
            // A single 0 is recorded, as the landing cleared no group.
            EXPECT_EQ(host.combos, std::vector<int>{0});
            for (const RowCol& cell : covered) EXPECT_NE(at(cell.row, cell.column), nullptr);
        }
        expectTablesInStep();
    }
}

TEST_F(SpecialBubblesTest, ABubbleLandingNextToAGemColoursItOnce) {
    fillRow(0, "blue");
    fillRow(1, "blue");
    Papaw* gem = hangRecord("gem", 3, 5, 0, 3);
    std::vector<RowCol> covered;
    GetAround(3, 5, covered);
    for (const RowCol& cell : covered) hangRecord("gem", cell.row, cell.column, 1, 3);
    fillRow(2, "blue");
    keepAll();
    // (5, 5) touches the covered cells (4, 5) and (4, 6).
    Papaw* shot = shotBelow("sky", 5, 5);
    // The contact names a blue bubble at (2, 4) and not the gem, so the colouring has to come from
    // the neighbours of the landing cell.
    record(listener()->contactList, shot, at(2, 4), RowCol(5, 5));
    rules()->update(kDt);
    EXPECT_EQ(gem->m_KindData.C, 5);
    ASSERT_NE(at(5, 5), nullptr);
    // One landing, one miss: the group rule is not run a second time for the gem.
    EXPECT_EQ(host.combos, std::vector<int>{0});
    EXPECT_EQ(std::count(host.sounds.begin(), host.sounds.end(), "miss"), 1);
}

TEST_F(SpecialBubblesTest, AFireballBurnsThroughBubblesUntilItMeetsAGem) {
    fillRow(0, "blue");
    fillRow(1, "blue");
    Papaw* gem = hangRecord("gem", 2, 8, 0, 3);
    keepAll();
    Papaw* fireball = shotBelow("red", 2, 3);
    engine::RefGuard<Papaw> keepFireball(fireball);
    // Made as a plain red shot and then changed, as the other boosters in these tests are.
    fireball->changeToHuoQiu();
    Papaw* first = at(1, 3);
    Papaw* second = at(1, 4);
    Papaw* third = at(1, 5);
    listener()->huoQiuList.push_back(contactOf(fireball, first));
    // The two partners are given in reverse here, since a contact may list its fixtures in either
    // order.
    listener()->huoQiuList.push_back(contactOf(second, fireball));
    listener()->huoQiuList.push_back(contactOf(fireball, gem));
    // Queued behind the gem on purpose: the order of the list decides that this bubble is spared.
    listener()->huoQiuList.push_back(contactOf(fireball, third));
    rules()->update(kDt);

    EXPECT_TRUE(first->getIsWaitRemove());
    EXPECT_TRUE(second->getIsWaitRemove());
    EXPECT_FALSE(third->getIsWaitRemove()) << "the walk stopped at the gem";
    EXPECT_EQ(at(2, 8), gem);
    EXPECT_TRUE(fireball->getIsRemoving());
    EXPECT_EQ(fireball->GetBody(), nullptr);
    EXPECT_EQ(fireball->m_Armature->getAnimation()->getCurrentMovementID(), "fx_fireball_Remove");
    // The list is emptied completely, including the contact behind the gem that was never acted
    // on.
    EXPECT_TRUE(listener()->huoQiuList.empty());
}

TEST_F(SpecialBubblesTest, ABombClearsTheSixCellsAroundItsLandingButNoGem) {
    for (bool gemNext : {false, true}) {
        SCOPED_TRACE(gemNext);
        startLevel(4);
        kept.clear();
        for (int r = 0; r <= 3; ++r) fillRow(r, "blue");
        // Opens the landing cell in the middle of the filled rows, so that all six cells around it
        // hold a bubble.
        takeAway(2, 5);
        if (gemNext) {
            takeAway(3, 4);
            // (3, 4) is one of the six cells. The gem also touches the blue bubble at (3, 3),
            // which the blast does not reach, so it keeps hanging.
            hangRecord("gem", 3, 4, 0, 3);
        }
        keepAll();
        std::vector<RowCol> around;
        GetAround(2, 5, around);
        Papaw* bomb = shotBelow("red", 3, 5);
        engine::RefGuard<Papaw> keepBomb(bomb);
        bomb->changeToZhaDan();
        record(listener()->zhaDanList, bomb, at(3, 5), RowCol(2, 5));
        rules()->update(kDt);
        for (const RowCol& cell : around) {
            const bool gemCell = gemNext && cell == RowCol(3, 4);
            // Each cell around must be empty, with the single exception of the gem's cell in the
            // second pass.
            EXPECT_EQ(at(cell.row, cell.column) != nullptr, gemCell) << cell.row << "," << cell.column;
        }
        EXPECT_EQ(at(2, 5), nullptr) << "the bomb takes no cell";
        EXPECT_EQ(bomb->GetBody(), nullptr);
        EXPECT_EQ(bomb->m_Armature->getAnimation()->getCurrentMovementID(), "fx_zhadan_Remove");
        expectTablesInStep();
    }
}

TEST_F(SpecialBubblesTest, ARainbowRemovesItsTargetsKindFromTenRowsAboveTheLowest) {
    fillRow(0, "blue");
    Papaw* high = hangRecord("red", 1, 3);
    Papaw* low = hangRecord("red", 12, 3);
    Papaw* lowest = hangRecord("red", 14, 3);
    Papaw* other = hangRecord("green", 12, 4);
    keepAll();
    // The rainbow's reach is counted from this row, and the test sets it by hand: 14 - 10 = 4, so
    // the reds in rows 12 and 14 are in reach and the one in row 1 is not.
    board->getMoveLayer()->m_LowestRow = 14;
    Papaw* rainbow = shotBelow("blue", 15, 3);
    engine::RefGuard<Papaw> keepRainbow(rainbow);
    rainbow->changeToCaiQiu();
    // The target is red, so red is the kind that goes, whatever kind the rainbow was made from.
    record(listener()->caiQiuList, rainbow, lowest, RowCol(15, 3));
    rules()->update(kDt);

    EXPECT_FALSE(high->getIsWaitRemove()) << "row 1 is above row 14 - 10";
    EXPECT_EQ(at(1, 3), high);
    EXPECT_TRUE(low->getIsWaitRemove());
    EXPECT_TRUE(lowest->getIsWaitRemove());
    EXPECT_TRUE(other->getIsfall()) << "it hung from nothing";
    EXPECT_TRUE(rainbow->getIsRemove());
    EXPECT_EQ(rainbow->m_Armature->getAnimation()->getCurrentMovementID(), "fx_caiqiu_Remove");
    expectTablesInStep();
}

TEST_F(SpecialBubblesTest, ABoosterAtTheCeilingPlaysOutWithoutTakingACell) {
    for (bool rainbow : {true, false}) {
        SCOPED_TRACE(rainbow);
        startLevel(4);
        fillRow(0, "blue");
        // Leaves a gap in the top row, so the cell that the booster reaches is free and could have
        // been taken.
        takeAway(0, 3);
        Papaw* shot = shotBelow("red", 0, 3);
        rainbow ? shot->changeToCaiQiu() : shot->changeToZhaDan();
        // The other partner is the ceiling and not a bubble, so the hit cell and the contact are
        // entered separately.
        board->recordHitCell(RowColF(0.0f, 3.0f));
        listener()->contactList.push_back(Contact{shot->GetBody()->GetFixtureList(),
                                                  board->getCeilingBody()->GetFixtureList()});
        const size_t before = board->bubbles().list().size();
        rules()->update(kDt);
        EXPECT_EQ(at(0, 3), nullptr);
        EXPECT_EQ(board->bubbles().list().size(), before);
        // The cell stays empty, so the bubble that plays the effect cannot be found through the
        // grid and is looked up by the cell it was made for.
        Papaw* played = bubbleMadeFor(0, 3);
        ASSERT_NE(played, nullptr);
        EXPECT_EQ(played->GetBody(), nullptr);
        EXPECT_EQ(played->m_Armature->getAnimation()->getCurrentMovementID(),
                  rainbow ? "fx_caiqiu_Remove" : "fx_zhadan_Remove");
    }
}

TEST_F(SpecialBubblesTest, AJarTakesAFallingBubbleAndScoresIt) {
    Papaw* bubble = drop("red", 10, 5, b2Vec2(11.25f, 10.0f), b2Vec2(0.0f, 0.0f));
    engine::RefGuard<Papaw> keep(bubble);
    // Still hung when the jar's sensor meets it: the jar must take it off the grid too.
    board->hangBubble(bubble, RowCol(10, 5));
    const BottomLayer::Jar* gold = board->getBottomLayer()->jarByGatherTag(50001);
    ASSERT_NE(gold, nullptr);
    // Here the jar's fixture comes first and the bubble's second.
    listener()->gatherList.push_back(Contact{gold->gatherBody->GetFixtureList(), bubble->GetBody()->GetFixtureList()});
    rules()->update(kDt);
    // The bubble has to leave both the list and its cell, or the grid would go on pointing at a
    // bubble that is about to be taken down.
    EXPECT_EQ(std::count(board->bubbles().list().begin(), board->bubbles().list().end(), bubble), 0);
    EXPECT_EQ(at(10, 5), nullptr);
    EXPECT_EQ(host.scores, std::vector<int>{1000});
    wait(0.2f);
    EXPECT_EQ(bubble->GetBody(), nullptr);
    // Without a body or a parent the bubble is held by the test's guard alone, which is what makes
    // these two checks possible.
    EXPECT_EQ(bubble->getParent(), nullptr);
}

TEST_F(SpecialBubblesTest, AHairballScoresTheFirstBubbleThatHitsIt) {
    board->getBottomLayer()->addMaoQiu();
    Obstacle* hairball = nullptr;
    // The array may have empty places, so the loop looks for one that is filled.
    for (Obstacle* o : board->getBottomLayer()->m_MaoQiu)
        if (o) hairball = o;
    ASSERT_NE(hairball, nullptr);
    Papaw* first = drop("red", 10, 5, b2Vec2(5.0f, 10.0f), b2Vec2(0.0f, 0.0f));
    Papaw* second = drop("red", 10, 6, b2Vec2(8.0f, 10.0f), b2Vec2(0.0f, 0.0f));
    // Both contacts fall into the same frame, once with the bubble first and once with the
    // hairball first. The earlier one in the list wins, so the second bubble gets nothing.
    listener()->maoQiuList.push_back(Contact{first->GetBody()->GetFixtureList(), hairball->getBody()->GetFixtureList()});
    listener()->maoQiuList.push_back(Contact{hairball->getBody()->GetFixtureList(), second->GetBody()->GetFixtureList()});
    rules()->update(kDt);
    EXPECT_EQ(first->getNum(), 1);
    EXPECT_EQ(second->getNum(), 0);
    EXPECT_TRUE(listener()->maoQiuList.empty());
}

// In the end sequence only the jars, the hairballs and the sounds are drained.
TEST_F(SpecialBubblesTest, TheEndSequenceLeavesShotsAlone) {
    fillRow(0, "blue");
    Papaw* air = hangRecord("air", 1, 4);
    keepAll();
    Papaw* shot = shotBelow("red", 1, 4);
    record(listener()->kongqiList, shot, air, RowCol(2, 4));
    record(listener()->contactList, shot, at(0, 4), RowCol(1, 5));
    listener()->wallList.push_back(contactOf(shot, air));
    // Switched on after the contacts are queued, so the update meets a full set of them and must
    // choose which to handle.
    board->setEndSequence(true);
    rules()->update(kDt);
    EXPECT_FALSE(air->getIsWaitRemove());
    EXPECT_EQ(at(1, 5), nullptr);
    // The shot's two contacts stay queued untouched, while the wall list is emptied and gives its
    // sound.
    EXPECT_EQ(listener()->kongqiList.size(), 1u);
    EXPECT_EQ(listener()->contactList.size(), 1u);
    EXPECT_TRUE(listener()->wallList.empty());
    EXPECT_EQ(host.sounds, std::vector<std::string>{"wall"});
}

}  // namespace
