/*
 * Drives a whole board through simulated touches and frames and checks the launcher: which kinds
 * it may load, how a release becomes a shot, how the reload and the swap run over time, and what
 * happens when a waiting bubble disappears. Most tests start from readyBoard, which returns once
 * the first load has settled, then feed touches with tap, began and ended and pass time with frame
 * or frames. Results are read from the board's two launcher slots, from the Box2D bodies, and from
 * the recording host and rules, which all boards of one test share.
 */
#include <cmath>
#include <cstdlib>
#include <set>
#include "engine/base/Random48.h"

#include "game/board/ShootTestSandbox.h"

using engine::Vec2;

namespace {

// Keeps the list's order and any repeats, so comparing the result with a vector checks the order
// as well as the content.
std::vector<std::string> keysOf(const std::vector<ObjChance>& list) {
    std::vector<std::string> keys;
    for (const ObjChance& entry : list) keys.push_back(entry.Key);
    return keys;
}

// Counts the board's Papaw children that hold no cell, so a shot in flight counts along with the
// bubbles waiting in the launcher. Children of other types fail the cast and are skipped.
int launcherBubbles(MapLayer* board) {
    int n = 0;
    for (engine::Node* child : board->getChildren()) {
        if (auto* bubble = dynamic_cast<Papaw*>(child)) n += !bubble->isOnGrid();
    }
    return n;
}

}  // namespace

class ShootTest : public ShootSandbox {};

// One situation: the field as rows of letters for writeLevel, the level's chance list, and the
// keys expected back in exactly that order.
struct CandidateCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> chances;
    std::vector<std::string> expected;
};

TEST_F(ShootTest, CandidatesAreTheChanceKindsHangingInTheEightRowsAboveTheFirstEmptyRow) {
    // Red hangs in row 0 and yellow in rows 1 to 9, so the first empty row is 10 and the eight
    // rows above it, 2 to 9, hold nothing but yellow. Row lengths alternate between eleven and ten
    // cells.
    const std::vector<std::string> tenRows = {
        "rrrrrrrrrrr", "yyyyyyyyyy",  "yyyyyyyyyyy", "yyyyyyyyyy",  "yyyyyyyyyyy",
        "yyyyyyyyyy",  "yyyyyyyyyyy", "yyyyyyyyyy",  "yyyyyyyyyyy", "yyyyyyyyyy"};
    const CandidateCase cases[] = {
        {"kinds absent from the field are left out",
         {"rrrrrrrrrrr", "bbbbbbbbbb"},
         {"red", "blue", "yellow"},
         {"red", "blue"}},
        {"list order, not field order",
         {"rrrrrrrrrrr", "bbbbbbbbbb"},
         {"blue", "red"},
         {"blue", "red"}},
        {"none present: the whole list", {"yyyyyyyyyyy"}, {"red", "blue"}, {"red", "blue"}},
        {"a row nine above the first empty row does not count",
         tenRows,
         {"red", "yellow"},
         {"yellow"}},
        {"rows below the first empty row do not count",
         {"rrrrrrrrrrr", "..........", "bbbbbbbbbbb"},
         {"red", "blue"},
         {"red"}},
        {"one bubble of a kind is enough",
         {"yyyyyyyyyyy", "yyyyyyyyyb"},
         {"red", "blue"},
         {"blue"}},
    };
    for (const CandidateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same level file, so it has to be written before makeBoard loads
        // it.
        writeLevel(kWrittenLevel, c.rows, c.chances);
        makeBoard(kWrittenLevel);
        EXPECT_EQ(keysOf(Papaw::readyCandidates(board)), c.expected);
    }
}

TEST_F(ShootTest, AFractionPicksACandidateEvenlyAndOneRoundedUpPicksTheFirst) {
    // The expected index is r times n with the fraction dropped: 0.33 of 3 gives 0.99 and index 0,
    // 0.34 gives 1.02 and index 1. At r = 1.0 the product would be 3, one past the end, so the
    // first entry is expected instead. A fraction just below 1 can become 1.0f when it is narrowed
    // to float.
    const struct {
        float r;
        size_t n;
        size_t index;
    } cases[] = {{0.0f, 3, 0},   {0.33f, 3, 0}, {0.34f, 3, 1},
                 {0.999f, 3, 2}, {1.0f, 3, 0},  {0.5f, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Papaw::pickCandidate(c.r, c.n), c.index) << c.r << " of " << c.n;
}

TEST_F(ShootTest, LauncherBubblesAreDrawnFromTheCandidatesAndHangAtTheirSpots) {
    writeLevel(kWrittenLevel, {"rrrrrrrrrrr", "bbbbbbbbbb"}, {"red", "blue", "yellow"});
    // Collects the kinds over all seeds. Twelve boards with two bubbles each give 24 draws, and
    // both red and blue must turn up among them.
    std::set<std::string> seen;
    for (long seed = 1; seed <= 12; ++seed) {
        // Seeding has to come before the board is made, because the launcher's draws happen while
        // readyBoard runs. A fixed seed makes each pass repeatable.
        engine::Random48::shared().seed(seed);
        readyBoard(kWrittenLevel);
        ASSERT_NE(board->getReadyBubble(), nullptr);
        ASSERT_NE(board->getNextBubble(), nullptr);
        for (Papaw* bubble : {board->getReadyBubble(), board->getNextBubble()}) {
            // Yellow is in the chance list but hangs nowhere on this field, so it must not be
            // drawn.
            EXPECT_NE(bubble->m_KindData.key, "yellow");
            seen.insert(bubble->m_KindData.key);
            EXPECT_FALSE(bubble->isOnGrid());
            EXPECT_EQ(bubble->getParent(), board);
            EXPECT_EQ(bubble->getLocalZOrder(), MapLayer::kLauncherZ);
            // Four joints hold a waiting bubble in place; a shot bubble is expected to have none.
            EXPECT_EQ(jointsOf(bubble), 4);
        }
        EXPECT_NEAR(bodyPoint(board->getReadyBubble()).distance(ready1()), 0.0f, 0.01f);
        EXPECT_NEAR(bodyPoint(board->getNextBubble()).distance(ready2()), 0.0f, 0.01f);
        EXPECT_FLOAT_EQ(board->getReadyBubble()->m_Armature->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(board->getNextBubble()->m_Armature->getScale(), 0.8f);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"red", "blue"}));
}

TEST_F(ShootTest, AReleaseShootsTheReadyBubbleAtFiftyMetresASecondTowardsTheTouch) {
    const Vec2 targets[] = {{365, 900}, {200, 800}, {600, 700}, {30, 1100}};
    for (const Vec2& target : targets) {
        SCOPED_TRACE(testing::Message() << "aim at " << target.x << ", " << target.y);
        readyBoard(kShootLevel);
        Papaw* shot = board->getReadyBubble();
        Papaw* next = board->getNextBubble();
        // Both slots and the start point are read before the touch, because the release empties
        // the slot, starts the reload and sets the bubble moving.
        const Vec2 from = bodyPoint(shot);
        EXPECT_TRUE(began(target));
        ended(target);

        const b2Vec2 v = shot->GetBody()->GetLinearVelocity();
        EXPECT_NEAR(v.Length(), 50.0f, 1e-3f);
        // The unit vector from the bubble to the touch. Dividing the velocity by 50 makes it
        // comparable, so direction and speed are checked apart.
        const Vec2 aim = (target - from) * (1.0f / target.distance(from));
        EXPECT_NEAR(v.x / 50.0f, aim.x, 1e-4f);
        EXPECT_NEAR(v.y / 50.0f, aim.y, 1e-4f);
        EXPECT_TRUE(shot->getIsShootBubble());
        EXPECT_TRUE(shot->getIsMoving());
        EXPECT_EQ(jointsOf(shot), 0);
        EXPECT_EQ(shots.reductions, std::vector<int>{1});
        // The former next bubble already sits in the ready slot, although its move to the launcher
        // has only begun; isBusy and isLoading stay true until it arrives.
        EXPECT_EQ(board->getReadyBubble(), next) << "the reload starts at once";
        EXPECT_TRUE(board->isBusy());
        EXPECT_TRUE(board->isLoading());
        EXPECT_EQ(board->getShotInFlight(), shot);
        // The host outlives the board of this pass, so without the clear the next target would
        // find two entries instead of one.
        shots.reductions.clear();
    }
}

TEST_F(ShootTest, TouchesOutsideTheAimOrFromOtherFingersDoNothing) {
    // The offsets take the ready bubble to be at (365, 480). For the flat case dx is 300 and dy is
    // 68.37, so d is about 307.7 and dx/d is 0.975. In the last case the touch is 45 points up,
    // which is short of 50.
    const struct {
        const char* name;
        int id;
        Vec2 at;
        bool lineShown;
    } cases[] = {
        {"second finger", 1, {365, 900}, false},
        {"straight to the side", 0, {700, 490}, false},
        {"just too flat (|dx|/d 0.975)", 0, {365 + 300, 480 + 300 * 0.2279f}, false},
        {"below the bubble", 0, {365, 300}, false},
        {"less than 50 points above the launcher", 0, {365, 525}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        readyBoard(kShootLevel);
        Papaw* ready = board->getReadyBubble();
        // The first finger's press is accepted even when it points nowhere useful, while a press
        // by the second finger is refused.
        EXPECT_EQ(began(c.at, c.id), c.id == 0);
        // A shown line does not promise a shot: the touch 45 points up draws the line, yet its
        // release must leave the bubble where it is.
        EXPECT_EQ(aimLine()->getDrawing(), c.lineShown);
        ended(c.at, c.id);
        EXPECT_EQ(board->getReadyBubble(), ready);
        EXPECT_FALSE(ready->getIsShootBubble());
        EXPECT_TRUE(shots.reductions.empty());
        EXPECT_FALSE(board->isBusy());
    }
}

TEST_F(ShootTest, NoShotBeforePlayIsReadyWhileBusyOrOnceTheLevelIsWon) {
    readyBoard(kShootLevel);
    const Vec2 up(365, 900);
    // Each gate is closed on its own and opened again before the next one, so every refused tap
    // has a single cause.
    board->setPlayReady(false);
    tap(up);
    board->setPlayReady(true);
    shots.won = true;
    tap(up);
    shots.won = false;
    board->setEndSequence(true);
    tap(up);
    board->setEndSequence(false);
    EXPECT_TRUE(shots.reductions.empty());
    // The first of these taps shows that all gates are open again. The second comes while the
    // board is still busy, so one reduction is recorded in total.
    tap(up);
    tap(up);  // the reload is under way
    EXPECT_EQ(shots.reductions, std::vector<int>{1});
}

TEST_F(ShootTest, TheReloadSettlesInHalfASecondWithANewNextBubble) {
    readyBoard(kShootLevel);
    tap(Vec2(365, 900));
    // Taken right after the tap, this is the former next bubble, which must still be the loaded
    // one when the reload ends.
    Papaw* loaded = board->getReadyBubble();
    int settleFrames = 0;
    // The limit of 120 frames makes a reload that never ends fail the range check below instead of
    // hanging the test.
    while (board->isBusy() && settleFrames < 120) {
        frame();
        ++settleFrames;
    }
    // 0.2 s move, 0.3 s scale, then settled in the next frame.
    EXPECT_GE(settleFrames, 29);
    // Half a second is 30 frames at 60 frames a second; the range leaves room for rounding and for
    // the settling frame.
    EXPECT_LE(settleFrames, 33);
    EXPECT_FALSE(board->isLoading());
    ASSERT_NE(board->getReadyBubble(), nullptr);
    EXPECT_EQ(board->getReadyBubble(), loaded);
    EXPECT_NEAR(bodyPoint(loaded).distance(ready1()), 0.0f, 0.01f);
    EXPECT_EQ(jointsOf(loaded), 4);
    EXPECT_FLOAT_EQ(loaded->m_Armature->getScale(), 1.0f);
    ASSERT_NE(board->getNextBubble(), nullptr);
    EXPECT_NEAR(bodyPoint(board->getNextBubble()).distance(ready2()), 0.0f, 0.01f);
}

TEST_F(ShootTest, WithTwoShotsLeftTheReloadBringsNoNextBubbleAndTheLastShotEmptiesTheLauncher) {
    readyBoard(kShootLevel);
    // Set after the first load, so both slots are already filled. The first shot leaves one, which
    // the waiting bubble covers, and so no new next bubble is wanted.
    shots.shotsLeft = 2;
    tap(Vec2(365, 900));
    // Forty frames are longer than the reload of about thirty, so the second tap is not refused as
    // busy.
    frames(40);
    EXPECT_NE(board->getReadyBubble(), nullptr);
    EXPECT_EQ(board->getNextBubble(), nullptr);
    EXPECT_EQ(rules.gameOverChecks, 0);
    tap(Vec2(365, 900));
    EXPECT_EQ(shots.shotsLeft, 0);
    // With no shots left and no next bubble there is nothing to reload. The end-of-game check
    // therefore runs once, at this shot and not at the one before.
    EXPECT_EQ(board->getReadyBubble(), nullptr);
    EXPECT_EQ(rules.gameOverChecks, 1);
    frames(10);
    // With an empty launcher the tap must neither crash nor charge the host for another shot.
    tap(Vec2(365, 900));
    EXPECT_EQ(shots.reductions.size(), 2u);
}

TEST_F(ShootTest, ATapOnTheLauncherSwapsAndTheTaggedDelaysBlockASecondSwap) {
    // The steps of readyBoard are repeated here without its final 32 frames, because the first tap
    // has to fall inside the delay that follows the first load.
    makeBoard(kShootLevel);
    board->setHost(&shots);
    board->setRemoveLogic(&rules);
    for (int i = 0; i < 200 && !board->isPlayReady(); ++i) frame();
    const Vec2 launcher(360, 400);
    tap(launcher);
    EXPECT_FALSE(board->isExchanging()) << "the first load's half second is still running";
    frames(32);

    Papaw* ready = board->getReadyBubble();
    Papaw* next = board->getNextBubble();
    tap(launcher);
    EXPECT_TRUE(board->isExchanging());
    EXPECT_TRUE(board->isBusy());
    // The board now reports to shots, so the swap sound must arrive there and not at the sandbox's
    // own host.
    EXPECT_EQ(host.sounds, std::vector<std::string>{});
    EXPECT_EQ(shots.sounds, std::vector<std::string>{"switch"});
    // Sensor fixtures report contacts but do not push, so the two bubbles can pass through each
    // other while they change places.
    EXPECT_TRUE(ready->GetBody()->GetFixtureList()->IsSensor());
    tap(Vec2(365, 900));
    EXPECT_TRUE(shots.reductions.empty()) << "no shot during a swap";

    // The swap takes 0.2 s, which is 12 frames at 60 a second; two more let it finish. The same
    // count covers the settle delay further down.
    frames(14);
    EXPECT_FALSE(board->isExchanging());
    EXPECT_FALSE(board->isBusy());
    // The same two bubbles must have changed slots, which is why pointers are compared and not
    // kinds.
    EXPECT_EQ(board->getReadyBubble(), next);
    EXPECT_EQ(board->getNextBubble(), ready);
    EXPECT_NEAR(bodyPoint(next).distance(ready1()), 0.0f, 0.01f);
    EXPECT_NEAR(bodyPoint(ready).distance(ready2()), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(next->m_Armature->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(ready->m_Armature->getScale(), 0.8f);
    EXPECT_FALSE(next->GetBody()->GetFixtureList()->IsSensor());
    EXPECT_EQ(jointsOf(next), 4);

    tap(launcher);
    EXPECT_FALSE(board->isExchanging()) << "0.2 s settle delay after the swap";
    frames(14);
    tap(launcher);
    EXPECT_TRUE(board->isExchanging());
}

TEST_F(ShootTest, NoSwapForABoosterAtTheEndOrOutOfPlay) {
    const struct {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so the board and the
        // host are passed in as arguments.
        void (*setUp)(MapLayer*, ShotHost&);
    } cases[] = {
        {"fireball", [](MapLayer* b, ShotHost&) { b->getReadyBubble()->setIsHuoQiu(true); }},
        {"bomb", [](MapLayer* b, ShotHost&) { b->getReadyBubble()->setIsZhaDan(true); }},
        {"rainbow", [](MapLayer* b, ShotHost&) { b->getReadyBubble()->setIsCaiQiu(true); }},
        {"end sequence", [](MapLayer* b, ShotHost&) { b->setEndSequence(true); }},
        {"out of play", [](MapLayer*, ShotHost& h) { h.playing = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        readyBoard(kShootLevel);
        // Runs after the load, since three of the cases need a bubble in the ready slot to mark as
        // a booster.
        c.setUp(board, shots);
        tap(Vec2(360, 400));
        EXPECT_FALSE(board->isExchanging());
        // The host is shared by all passes, so the last case's change is undone here; the other
        // cases touch just the board or its bubble.
        shots.playing = true;
    }
}

TEST_F(ShootTest, AReadyBubbleWhoseKindLeftTheFieldDuringTheReloadIsReplaced) {
    for (long seed = 1; seed <= 4; ++seed) {
        engine::Random48::shared().seed(seed);
        readyBoard(kShootLevel);
        tap(Vec2(365, 900));
        const std::string gone = board->getReadyBubble()->m_KindData.key;
        // Clears the loaded bubble's kind from the field while the reload still runs, so that kind
        // is no longer a candidate when the reload ends.
        for (Papaw* bubble : gridBubbles()) {
            if (bubble->m_KindData.key == gone) takeAway(bubble->getRowIndex(), bubble->getColumnIndex());
        }
        frames(40);
        ASSERT_NE(board->getReadyBubble(), nullptr);
        EXPECT_NE(board->getReadyBubble()->m_KindData.key, gone);
        EXPECT_EQ(board->getReadyBubble()->getParent(), board);
        EXPECT_EQ(jointsOf(board->getReadyBubble()), 4);
    }
}

TEST_F(ShootTest, AShotKeepsFiftyMetresASecondAfterAWallBounce) {
    readyBoard(kShootLevel);
    Papaw* shot = board->getReadyBubble();
    // A flat shot to the right: from (365, 480) dx is 335 and dy is 120, so dx/d is about 0.94 and
    // still inside the aim limit.
    tap(Vec2(700, 600));
    bool bounced = false;
    for (int i = 0; i < 60 && !bounced; ++i) {
        frame();

        // The shot starts with a positive x velocity, so a negative one means that it has hit the
        // right wall.
        bounced = shot->GetBody()->GetLinearVelocity().x < 0.0f;
    }
    ASSERT_TRUE(bounced);
    // One more frame runs first, so the check judges the speed the shot carries on with after the
    // bounce.
    frame();
    EXPECT_NEAR(shot->GetBody()->GetLinearVelocity().Length(), 50.0f, 1e-3f);
}

// Extra shots bought while bubbles wait in the launcher: the launcher is loaded afresh,
// with no ghost of the old bubbles left behind.
TEST_F(ShootTest, LoadingAfreshReplacesTheBubblesStillWaiting) {
    readyBoard(kShootLevel);
    // An equal body count after the second load shows that the old bubbles' bodies left the world
    // along with their nodes.
    const int bodies = board->getWorld()->GetBodyCount();
    board->initReadyBubble();
    EXPECT_EQ(launcherBubbles(board), 2);
    EXPECT_EQ(board->getWorld()->GetBodyCount(), bodies);
    tap(Vec2(365, 900));
    board->initReadyBubble();  // in the middle of a reload
    EXPECT_FALSE(board->isBusy());
    EXPECT_FALSE(board->isLoading());
    // Three are expected because the shot in flight holds no cell either: one shot and two newly
    // loaded bubbles.
    EXPECT_EQ(launcherBubbles(board), 3) << "the shot flies on";
}

// A launcher bubble taken away by the rules (hit where it waits, the end of the level, a
// fireball's exit) leaves its slot at once, so the next frames never touch a freed bubble.
TEST_F(ShootTest, ALauncherBubbleThatStartsItsRemovalLeavesItsSlot) {
    const struct {
        const char* name;
        void (*remove)(Papaw*);
    } removals[] = {
        {"played removal", [](Papaw* b) { b->removeBubble(); }},
        {"instant removal", [](Papaw* b) { b->removeBubble2(); }},
        {"fireball removal", [](Papaw* b) { b->removeHuoQiu(); }},
    };
    for (const auto& r : removals) {
        for (bool next : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (next ? " of the next bubble" : " of the loaded bubble"));
            readyBoard(kShootLevel);
            // Asks the board again on each call, so after the removal it reports what the slot
            // holds now and not a remembered pointer.
            auto slot = [&] { return next ? board->getNextBubble() : board->getReadyBubble(); };
            ASSERT_NE(slot(), nullptr);
            r.remove(slot());
            EXPECT_EQ(slot(), nullptr);
            // Gives the removal time to play out. Nothing is checked after the later tap and
            // frames: the point is that they run through, whether the emptied slot was the loaded
            // or the next one.
            frames(60);
            tap(Vec2(365, 900));
            frames(60);
        }
    }
}

// The launcher's bubbles hang on their own static anchor, so a scroll of the field does not
// carry them away from the launcher.
TEST_F(ShootTest, TheLoadedBubbleStaysAtTheLauncherWhileTheFieldScrolls) {
    readyBoard(kShootLevel);
    b2Body* anchor = board->getAnchorBody();
    for (int i = 0; i < 20; ++i) {
        // Twenty steps of 0.1 m move the field by 2 m, which is 64 points. A bubble hung on this
        // anchor would be dragged far beyond the half point allowed below.
        anchor->SetTransform(anchor->GetPosition() + b2Vec2(0.0f, 0.1f), 0.0f);
        frame();
    }
    frames(30);
    EXPECT_NEAR(bodyPoint(board->getReadyBubble()).distance(ready1()), 0.0f, 0.5f);
}

// A level without a chance list has nothing to load: no launcher, and touches are ignored.
TEST_F(ShootTest, ALevelWithoutAChanceListLoadsNothing) {
    // The last argument leaves the ObjChance key out of the file altogether, which is not the same
    // as writing an empty list.
    writeLevel(kWrittenLevel, {"rrrrrrrrrrr"}, {}, false);
    readyBoard(kWrittenLevel);
    EXPECT_TRUE(board->isPlayReady());
    EXPECT_EQ(board->getReadyBubble(), nullptr);
    EXPECT_EQ(board->getNextBubble(), nullptr);
    // One tap is in the shooting area and one on the launcher, so both the shot and the swap are
    // tried with empty slots.
    tap(Vec2(365, 900));
    tap(Vec2(360, 400));
    frames(5);
    EXPECT_TRUE(shots.reductions.empty());
}
