/*
 * Drives the dotted aim line through touches and frames on a real board and checks where its dots
 * lie and which are shown. A touch sets the cue point, the next frame draws the line from the
 * loaded bubble towards it, and the tests then read the dots by index, counted from the bubble
 * outwards. One test calls getLinePos on a bare line to pin the geometry alone. Dot state is only
 * worth reading after a frame, or after a direct call of upLine, has followed the last change.
 */
#include <cmath>

#include "engine/render/TextureCache.h"
#include "game/board/ShootTestSandbox.h"

using engine::Vec2;

class AimLineTest : public ShootSandbox {
  protected:
    // Aims at `cue` and runs one frame so that the line is drawn.
    void aimAt(const Vec2& cue) {
        // The touch has to begin before it can move, and the frame has to come last because it is
        // what places and shows the dots for the new cue.
        began(cue);
        moved(cue);
        frame();
    }
    Vec2 dotAt(int i) const { return aimLine()->dots()[i]->getPosition(); }
    bool shown(int i) const { return aimLine()->dots()[i]->isVisible(); }
};

TEST_F(AimLineTest, LinePositionsCrawlAndMirrorOnceAtEachWall) {
    // Dot i lies 50 * i + phase points from the ball along the aim, however far off the cue is.
    // Past x = 702 the point becomes 1404 - x, and below x = 18 it becomes 36 - x. Right wall: 600
    // + 106.07 = 706.07 folds to 697.93. The last case folds twice: 1600 gives -196, which gives
    // 232.
    const struct {
        const char* name;
        Vec2 ball, cue;
        int phase, i;
        Vec2 expected;
    } cases[] = {
        {"straight up", {365, 480}, {365, 900}, 0, 4, {365, 680}},
        {"crawl adds the phase", {365, 480}, {365, 900}, 10, 4, {365, 690}},
        {"right wall",
         {600, 480},
         {800, 680},
         0,
         3,
         {1404 - (600 + 150 * std::sqrt(0.5f)), 480 + 150 * std::sqrt(0.5f)}},
        {"left of the left wall",
         {100, 480},
         {-100, 680},
         0,
         3,
         {36 - (100 - 150 * std::sqrt(0.5f)), 480 + 150 * std::sqrt(0.5f)}},
        {"just past the left wall",
         {40, 480},
         {-160, 680},
         10,
         1,
         {36 - (40 - 60 * std::sqrt(0.5f)), 480 + 60 * std::sqrt(0.5f)}},
        {"far past the right wall comes back through the left",
         {600, 480},
         {1600, 480},
         0,
         20,
         {36 - (1404 - 1600), 480}},
    };
    // This line is never added to a board, so bubbles and panels play no part in the positions.
    spotContainer* line = spotContainer::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line->setBallPoint(c.ball);
        line->setCuePoint(c.cue);
        // The phase is written directly, so the crawl of a running line cannot shift the expected
        // values.
        line->m_Phase = c.phase;
        const Vec2 at = line->getLinePos(c.i);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
    }
}

TEST_F(AimLineTest, StraightUpTheDotsStopTwoBeforeTheFirstPointNearABubble) {
    readyBoard(kShootLevel);
    aimAt(Vec2(365, 1000));
    ASSERT_TRUE(aimLine()->getDrawing());
    const Vec2 ball = ready1();
    // Index of the first point, in steps of 50 above the ball, that the board reports as taken.
    // The phase is left out here and appears only in the expected dot positions.
    int blocked = 0;
    while (board->GetRowColIsNullByPos(365, static_cast<int>(ball.y + 50.0f * blocked))) ++blocked;
    ASSERT_GT(blocked, 3);
    // Below 19 the bubble ends the line, not the limit on the number of dots, so the next loop
    // really tests the stop.
    ASSERT_LT(blocked, 19);
    const int phase = aimLine()->getPhase();
    for (int i = 0; i < spotContainer::kDotCount; ++i) {
        SCOPED_TRACE(i);
        // With blocked = 8 the dots 0 to 6 show: the dot at the taken point and the one before it
        // both stay hidden.
        EXPECT_EQ(shown(i), i < blocked - 1);
        if (i < blocked - 1) {
            EXPECT_NEAR(dotAt(i).x, 365.0f, 1e-3f);
            EXPECT_NEAR(dotAt(i).y, ball.y + 50.0f * i + phase, 1e-3f);
        }
    }
    frame();
    EXPECT_EQ(aimLine()->getPhase(), phase + 2) << "the dots crawl 2 points a frame";
}

TEST_F(AimLineTest, NoMoreThanNineteenDotsAndNoneAboveTheTopPanel) {
    writeLevel(kWrittenLevel, {"rrrrrrrrrrr"}, {"red"});
    readyBoard(kWrittenLevel);
    // One cue goes straight up and one leans slightly to the left, so the limit is checked for
    // more than the vertical.
    for (Vec2 cue : {Vec2(365, 1000), Vec2(330, 1000)}) {
        aimAt(cue);
        int count = 0;
        for (int i = 0; i < spotContainer::kDotCount; ++i) {
            if (!shown(i)) continue;
            ++count;
            EXPECT_LT(i, 19);
        }
        EXPECT_GT(count, 0);
        EXPECT_LE(count, 19);
    }
    // Straight up in an empty column: the dots end below the panel, not at the field.
    shots.panelHeight = 400.0f;
    // Aiming again runs the frame that picks up the new panel height. The limit is 1280 - 400 - 35
    // = 845, so with the ball at y = 480 dot 7 at 830 passes and dot 8 at 880 would not.
    aimAt(Vec2(365, 1000));
    for (int i = 0; i < spotContainer::kDotCount; ++i) {
        if (shown(i)) {
            EXPECT_LE(ready1().y + 50.0f * i, 1280.0f - 400.0f - 35.0f);
        }
    }
}

TEST_F(AimLineTest, AFireballLineStopsAtTheWallOthersShowTheMirroredDot) {
    // 20 degrees above the horizontal: dot 8 is the first past x = 720.
    const float rad = 20.0f * 3.14159265f / 180.0f;
    for (bool fireball : {false, true}) {
        SCOPED_TRACE(fireball ? "fireball" : "plain");
        readyBoard(kShootLevel);
        // The flag must be set before aiming, because aimAt already runs the frame that decides
        // where the line ends.
        board->m_ReadyBubble->setIsHuoQiu(fireball);
        const Vec2 from = ready1();
        aimAt(from + Vec2(std::cos(rad), std::sin(rad)) * 300.0f);
        ASSERT_TRUE(aimLine()->getDrawing());
        // These two checks guard the choice of angle. From x = 365, dot 8 would reach about 741
        // and dot 7 about 694, so dot 8 is the first to need the mirror; a moved launcher fails
        // here and not in the dot checks.
        ASSERT_GE(from.x + 50.0f * 8 * std::cos(rad), 720.0f);
        ASSERT_LT(from.x + 50.0f * 7 * std::cos(rad), 702.0f);
        for (int i = 0; i < 7; ++i) EXPECT_TRUE(shown(i)) << i;
        // For a fireball the wall acts like a taken point: dot 8 is not drawn and dot 7 before it
        // goes too. Otherwise dot 8 shows at its mirrored place and is the last one.
        EXPECT_EQ(shown(7), !fireball);
        EXPECT_EQ(shown(8), !fireball) << "the mirrored dot";
        for (int i = 9; i < spotContainer::kDotCount; ++i) EXPECT_FALSE(shown(i)) << i;
        if (!fireball) {
            EXPECT_LT(dotAt(8).x, 702.0f);
        }
    }
}

// The mirrored point taken by a bubble: the line ends there and leaves no dot behind from
// the frame before.
TEST_F(AimLineTest, AMirroredDotWhosePointIsTakenEndsHidden) {
    const float rad = 20.0f * 3.14159265f / 180.0f;
    readyBoard(kShootLevel);
    aimAt(ready1() + Vec2(std::cos(rad), std::sin(rad)) * 300.0f);
    ASSERT_TRUE(shown(8));
    Papaw* blocker = nullptr;
    // There is no break, so the last hung bubble in the list that is not air is taken.
    for (Papaw* bubble : board->m_BubbleList) {
        if (bubble->m_Jointed && bubble->category() != BubbleCategory::Air) blocker = bubble;
    }
    ASSERT_NE(blocker, nullptr);
    blocker->removeJoint();
    // Just beyond the mirrored dot, seen from dot 7, so that only the mirrored point is taken.
    const Vec2 away = dotAt(8) - dotAt(7);
    // The blocker ends up 45 points from dot 8, and farther from dot 7 by the whole gap between
    // the two dots.
    const Vec2 at = dotAt(8) + away * (45.0f / away.length());
    // A static body stays put during the physics step of the next frame. Positions are divided by
    // 32 because the world is measured in units of 32 points.
    blocker->GetBody()->SetType(b2_staticBody);
    blocker->GetBody()->SetTransform(b2Vec2(at.x / 32.0f, at.y / 32.0f), 0.0f);
    // The free test ignores bubbles that are not hung, so without this flag the blocker would not
    // count.
    blocker->m_Jointed = true;
    frame();
    EXPECT_FALSE(shown(8));
    EXPECT_FALSE(shown(7));
}

TEST_F(AimLineTest, TheLineFollowsTheFingerOnlyHighEnoughAndHidesOnRelease) {
    readyBoard(kShootLevel);
    aimAt(Vec2(300, 900));
    EXPECT_GT(visibleDots(), 3);
    const Vec2 cue = aimLine()->getCuePoint();
    moved(Vec2(200, ready1().y + 20));  // too low: the line keeps its last state
    EXPECT_EQ(aimLine()->getCuePoint(), cue);
    EXPECT_TRUE(aimLine()->getDrawing());
    moved(Vec2(700, ready1().y + 40));  // high enough but too flat
    EXPECT_FALSE(aimLine()->getDrawing());
    moved(Vec2(420, 900));
    EXPECT_TRUE(aimLine()->getDrawing());
    frame();
    EXPECT_EQ(aimLine()->getLastCue(), Vec2(420, 900));
    // At 40 points above the loaded bubble a move still changes the line, but a release fires
    // nothing.
    ended(Vec2(420, ready1().y + 40));  // released too low: no shot, line gone
    frame();
    EXPECT_EQ(visibleDots(), 0);
    EXPECT_TRUE(shots.reductions.empty());
}

// A finger taken away (focus lost, a phone's cancel) shoots nothing and leaves no line.
TEST_F(AimLineTest, ACancelledFingerLeavesNoLineAndNoShot) {
    readyBoard(kShootLevel);
    aimAt(Vec2(300, 900));
    ASSERT_TRUE(aimLine()->getDrawing());
    engine::Touch touch(0, Vec2(300, 900));
    board->ccTouchCancelled(&touch, nullptr);
    frame();
    EXPECT_FALSE(aimLine()->getDrawing());
    EXPECT_EQ(visibleDots(), 0);
    EXPECT_TRUE(shots.reductions.empty());
}

TEST_F(AimLineTest, DotsTakeTheLoadedKindsPictureAndBoostersTheRedOne) {
    readyBoard(kShootLevel);
    Papaw* ready = board->m_ReadyBubble;
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    const struct {
        const char* name;
        // Setter that arms the booster, null for the plain bubble. It is switched off again at the
        // end of its case, so that no two boosters are armed at once.
        void (Papaw::*arm)(bool);
        std::string picture;
    } cases[] = {
        {"plain", nullptr, "point/" + ready->m_KindData.armature + ".png"},
        {"fireball", &Papaw::setIsHuoQiu, "point/fx_hong.png"},
        {"bomb", &Papaw::setIsZhaDan, "point/fx_hong.png"},
        {"rainbow", &Papaw::setIsCaiQiu, "point/fx_hong.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.arm) (ready->*c.arm)(true);
        // Drawing is turned on first so that the next check proves changeColor turned it off.
        aimLine()->setDrawing(true);
        aimLine()->changeColor(ready);
        EXPECT_FALSE(aimLine()->getDrawing());
        ASSERT_EQ(aimLine()->dots().size(), 21u);
        for (engine::Sprite* dot : aimLine()->dots()) {
            EXPECT_EQ(dot->getTexture(), textures->addImage(c.picture));
            // The dots are children of the board, not of the line, so hiding or moving the line
            // node would not carry them along.
            EXPECT_EQ(dot->getParent(), board);
            EXPECT_FALSE(dot->isVisible());
        }
        if (c.arm) (ready->*c.arm)(false);
    }
}

// A bubble right at the launcher (the field has come all the way down): the line hides
// without reaching for a dot before the first.
TEST_F(AimLineTest, ABubbleAtTheLauncherHidesTheWholeLine) {
    readyBoard(kShootLevel);
    aimAt(Vec2(365, 1000));
    ASSERT_GT(visibleDots(), 0);
    Papaw* bubble = board->m_BubbleGrid[2][0];
    // Only the picture is moved. The board's offset is subtracted because the armature's position
    // is relative to the bubble layer, which carries the scroll.
    bubble->m_Armature->setPosition(ready1() - Vec2(0, board->getBoardOffset()));
    // Called directly, with no frame in between that could move the picture back to its cell.
    aimLine()->upLine();
    EXPECT_EQ(visibleDots(), 0);
}
