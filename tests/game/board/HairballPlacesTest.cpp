/*
 * Checks how the six hairball places fill, grow and empty. addMaoQiu() puts a blue at a free place
 * and, when none is free, may raise one hairball; deleteMaoQiu() takes away one of the highest
 * level. The tests set up the places with stand(), make the call and compare levels, movements,
 * nodes and bodies. Places and rolls come from the shared Random48 generator, so a test either
 * leaves a single candidate, searches for a fitting seed, or accepts any valid outcome.
 */
#include <set>
#include "engine/base/Random48.h"

#include "game/board/HairballSandbox.h"

namespace {

class HairballPlacesTest : public HairballSandbox {};

// The side of the limit on which the growth roll must fall: up to 10 is rare, above it common. Any
// leaves the generator as it is, for rows whose result does not depend on the roll.
enum class Roll { Any, Rare, Common };

struct GrowCase {
    const char* what;
    HairballSandbox::Levels before;
    Roll roll;
    HairballSandbox::Levels after;
    int changedPlace;  // -1: nothing changes
    // Compared at changedPlace, so it plays no part when that is -1.
    const char* movement;
};

TEST_F(HairballPlacesTest, AClearingShotAddsOrGrowsAsTheTableSays) {
    // Rows with a fixed roll have one hairball of the lowest level, because seedForRoll() counts
    // on a choice among one candidate coming before the roll.
    const GrowCase cases[] = {
        {"the one free place gets a blue", {1, 2, 3, 1, 2, 0}, Roll::Any, {1, 2, 3, 1, 2, 1}, 5, "fx_maoqiu_lan_Add"},
        {"a blue rises to yellow", {3, 3, 3, 3, 3, 1}, Roll::Common, {3, 3, 3, 3, 3, 2}, 5, "fx_maoqiu_huang_Add"},
        {"a rare roll turns a blue red", {3, 3, 3, 3, 3, 1}, Roll::Rare, {3, 3, 3, 3, 3, 3}, 5, "fx_maoqiu_hong_Add02"},
        {"blues grow before yellows", {2, 2, 2, 1, 2, 2}, Roll::Common, {2, 2, 2, 2, 2, 2}, 3, "fx_maoqiu_huang_Add"},
        {"a yellow stays on a common roll", {3, 3, 2, 3, 3, 3}, Roll::Common, {3, 3, 2, 3, 3, 3}, -1, ""},
        {"a yellow reddens on a rare roll", {3, 3, 2, 3, 3, 3}, Roll::Rare, {3, 3, 3, 3, 3, 3}, 2, "fx_maoqiu_hong_Add"},
        {"six reds stay", {3, 3, 3, 3, 3, 3}, Roll::Any, {3, 3, 3, 3, 3, 3}, -1, ""},
    };
    for (const GrowCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearPlaces();
        stand(c.before);
        // Noted before the call: a hairball that was not chosen must keep the movement it had. An
        // empty place gives an empty string.
        std::vector<std::string> movements;
        for (Obstacle* hairball : jars->m_MaoQiu) movements.push_back(movementOf(hairball));
        // Seeded last, so that the next numbers drawn are the choice and the roll inside
        // addMaoQiu().
        if (c.roll != Roll::Any) seedForRoll(c.roll == Roll::Rare);

        jars->addMaoQiu();

        EXPECT_EQ(levels(), c.after);
        for (int place = 0; place < BottomLayer::kMaoQiuCount; ++place) {
            Obstacle* hairball = jars->m_MaoQiu[place];
            if (place == c.changedPlace) {
                ASSERT_NE(hairball, nullptr);
                EXPECT_EQ(movementOf(hairball), c.movement);
                // The colour animation of the new level replaced the old one.
                ASSERT_EQ(hairball->getHolder()->getChildrenCount(), 1u);
                EXPECT_EQ(hairball->getArmature()->getArmatureName(), Obstacle::armatureName(hairball->getlevel()));
                EXPECT_EQ(hairball->getHolder()->getChildByTag(Obstacle::kArmatureTag), hairball->getArmature());
            } else {
                EXPECT_EQ(movementOf(hairball), movements[place]) << "place " << place;
            }
        }
    }
}

TEST_F(HairballPlacesTest, ClearingShotsFillEveryFreePlaceWithBluesBeforeAnyGrows) {
    stand({0, 1, 0, 1, 0, 0});
    for (int shot = 0; shot < 4; ++shot) jars->addMaoQiu();
    EXPECT_EQ(levels(), (Levels{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(hairballNodes(), 6);
    EXPECT_EQ(hairballBodies(), 6);
    jars->addMaoQiu();
    // The roll is left open here, so the grown one may be yellow or red; what counts is that
    // exactly one rose above blue.
    int grown = 0;
    for (int level : levels()) grown += level > 1;
    EXPECT_EQ(grown, 1);
}

TEST_F(HairballPlacesTest, ANewHairballCanAppearAtEveryPlace) {
    std::set<int> chosen;
    // Stops as soon as all six places have turned up; 200 seeds are the upper limit.
    for (long seed = 1; seed <= 200 && chosen.size() < 6; ++seed) {
        engine::Random48::shared().seed(seed);
        jars->addMaoQiu();
        for (int place = 0; place < BottomLayer::kMaoQiuCount; ++place) {
            Obstacle* hairball = jars->m_MaoQiu[place];
            if (!hairball) continue;
            chosen.insert(place);
        }
        // The next seed must again choose among six free places.
        clearPlaces();
    }
    EXPECT_EQ(chosen.size(), 6u);
}

struct ShrinkCase {
    const char* what;
    HairballSandbox::Levels before;
    HairballSandbox::Levels after;
    int removedPlace;  // -1: nothing goes
    bool removeSound;
};

TEST_F(HairballPlacesTest, AMissTakesAwayTheHighestLevelFirst) {
    // No row has two hairballs sharing the highest level, so the one that leaves is certain. The
    // sound goes with a red one alone.
    const ShrinkCase cases[] = {
        {"the red one of five blues", {3, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1}, 0, true},
        {"a yellow before the blues", {1, 2, 1, 0, 1, 1}, {1, 0, 1, 0, 1, 1}, 1, false},
        {"the last blue", {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0}, 4, false},
        {"no hairball, no change", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, -1, false},
    };
    for (const ShrinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearPlaces();
        stand(c.before);
        // Taken beforehand, as the slot is empty after the call while the node stays a child of
        // the jars.
        Obstacle* leaving = c.removedPlace >= 0 ? jars->m_MaoQiu[c.removedPlace] : nullptr;
        const int bodiesBefore = hairballBodies();
        host.sounds.clear();

        jars->deleteMaoQiu();

        EXPECT_EQ(levels(), c.after);
        EXPECT_EQ(host.sounds, c.removeSound ? std::vector<std::string>{"maoqiu_remove"} : std::vector<std::string>{});
        if (!leaving) {
            EXPECT_EQ(hairballBodies(), bodiesBefore);
            continue;
        }
        // The body goes at once; the node plays its way out.
        EXPECT_EQ(leaving->getBody(), nullptr);
        EXPECT_EQ(hairballBodies(), bodiesBefore - 1);
        EXPECT_EQ(leaving->getParent(), jars);
        // The movement belongs to the level it had before: a yellow leaves with
        // "fx_maoqiu_huang_Remove".
        EXPECT_EQ(movementOf(leaving), std::string(Obstacle::armatureName(c.before[c.removedPlace])) + "_Remove");
    }
}

TEST_F(HairballPlacesTest, OneOfSeveralRedsGoesAndTheSoundPlaysOnce) {
    stand({3, 0, 1, 3, 2, 0});
    jars->deleteMaoQiu();
    const Levels after = levels();
    // The generator picks between the two reds, so either result is right.
    EXPECT_TRUE(after == (Levels{0, 0, 1, 3, 2, 0}) || after == (Levels{3, 0, 1, 0, 2, 0}));
    EXPECT_EQ(host.sounds, std::vector<std::string>{"maoqiu_remove"});
}

TEST_F(HairballPlacesTest, ARemovedHairballLeavesAfterItsRemoveMovement) {
    stand({0, 0, 2, 0, 0, 0});
    jars->deleteMaoQiu();
    // The slot is already empty, but the node is still there playing its movement.
    EXPECT_EQ(hairballNodes(), 1);
    // "_Remove" lasts 18 frames at 60 fps.
    ASSERT_TRUE(tickUntil([&] { return hairballNodes() == 0; }, 40));
    EXPECT_EQ(hairballBodies(), 0);
    // The place is free again for the next clearing shot.
    jars->addMaoQiu();
    // All six places are free at this point, so where the blue appears depends on the generator,
    // which SetUp seeds with 1.
    EXPECT_EQ(levels(), (Levels{0, 0, 1, 0, 0, 0}));
}

// Without the colour animations nothing would ever end the removal; the node goes at once.
TEST_F(HairballPlacesTest, AHairballWithoutItsAnimationIsRemovedAtOnce) {
    // Has to come before stand(), so that the hairball is created with no animation data to use.
    engine::ArmatureDataManager::getInstance()->removeAll();
    stand({0, 1, 0, 0, 0, 0});
    Obstacle* hairball = jars->m_MaoQiu[1];
    EXPECT_EQ(hairball->getArmature(), nullptr);
    // Levels must still change without an armature: first to yellow, then to red.
    hairball->addLevel();
    hairball->changeToHong();
    EXPECT_EQ(hairball->getlevel(), Obstacle::kRed);
    jars->deleteMaoQiu();
    EXPECT_EQ(hairballNodes(), 0);
    EXPECT_EQ(hairballBodies(), 0);
}

}  // namespace
