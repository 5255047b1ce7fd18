/*
 * Drives SoundControl against a recording audio backend and a hand-set clock to pin down which
 * table entry a name resolves to, when a repeated effect is dropped, how explosions wait in a
 * queue and how the two switches gate effects and music. The fixture empties the call log after
 * building the instance, so a test sees just the calls it causes. Tests about what is read at
 * construction change the table, clock or player record first, then destroy the instance and fetch
 * it again.
 */
#include <gtest/gtest.h>

#include "game/state/StateSandbox.h"

namespace {

class SoundControlTest : public StateSandbox {
protected:
    void SetUp() override {
        StateSandbox::SetUp();
        sound = SoundControl::sharedSoundControl();
        // Building the instance records preloads; without this they would show up in the size and
        // emptiness checks below.
        audio->calls.clear();
    }
    // Goes stale on destroyInstance, so a test that rebuilds the singleton must assign it again.
    SoundControl* sound = nullptr;
    // Constructed with the fixture, hence before SetUp, so the asset root is already in place when
    // SoundControl reads its table.
    AssetRootGuard root{dataFixtureRoot()};
};

TEST_F(SoundControlTest, ReadsTheTableAndPreloadsEveryEffectButTheMusic) {
    SoundControl::destroyInstance();
    audio->calls.clear();
    sound = SoundControl::sharedSoundControl();
    ASSERT_EQ(sound->soundParams.size(), 6u);
    EXPECT_EQ(sound->soundParams[0].timepiece, 60500);
    EXPECT_EQ(sound->soundParams[1].timepiece, 200);
    EXPECT_FALSE(sound->soundParams[4].open) << "\"open\": 1 is not true";
    EXPECT_EQ(sound->currentMusic, "bgm");
    EXPECT_EQ(countCalls("preloadEffect voice/bgm.mp3"), 0u);
    EXPECT_EQ(countCalls("preloadEffect voice/btn.mp3"), 1u);
    // Six entries minus the music leave five preloads, so entry 4 is loaded although its flag
    // reads as not open.
    EXPECT_EQ(audio->calls.size(), 5u);
}

struct LookupCase {
    const char* name;
    const char* path;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in.
class SoundLookupTest : public SoundControlTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(SoundLookupTest, FirstOpenEntryElseTheSecondEntry) {
    SOUNDPARAM* entry = sound->useNameFindPath(GetParam().name, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->path, GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Names, SoundLookupTest,
                         ::testing::Values(LookupCase{"buy", "voice/buy.mp3"}, LookupCase{"shoot", "voice/shoot.mp3"},
                                           LookupCase{"nothing", "voice/btn.mp3"}, LookupCase{"BTN", "voice/btn.mp3"}));

// The lone entry is still found by its own name, but an unknown name has no second entry to fall
// back on and gives null; both play calls must then leave the backend alone.
TEST_F(SoundControlTest, TableWithFewerThanTwoEntriesYieldsNoSound) {
    AssetSandbox assets;
    assets.write("voice/voice.json", R"({"soundUrl": [{"open": true, "name": "btn", "path": "voice/btn.mp3"}]})");
    SoundControl::destroyInstance();
    sound = SoundControl::sharedSoundControl();
    audio->calls.clear();
    EXPECT_NE(sound->useNameFindPath("btn", 0), nullptr);
    EXPECT_EQ(sound->useNameFindPath("bomb", 0), nullptr);
    sound->playEffect("bomb");
    sound->playBackgroundMusic("bgm", true);
    EXPECT_TRUE(audio->calls.empty());
}

TEST_F(SoundControlTest, MissingTableLeavesItEmptyAndSilent) {
    AssetSandbox empty;
    SoundControl::destroyInstance();
    sound = SoundControl::sharedSoundControl();
    EXPECT_TRUE(sound->soundParams.empty());
    EXPECT_EQ(sound->currentMusic, "");
    sound->playEffect("btn");
    EXPECT_EQ(sound->useNameFindPath("btn", 0), nullptr);
}

struct ThrottleCase {
    int gapMs;
    size_t plays;
};

class SoundThrottleTest : public SoundControlTest, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(SoundThrottleTest, TheSameFileNeverStartsTwiceWithin68Ms) {
    sound->playEffect("btn");
    clockMs += GetParam().gapMs;
    sound->playEffect("btn");
    EXPECT_EQ(countCalls("playEffect voice/btn.mp3"), GetParam().plays);
}

// The pair 68 and 69 fixes the boundary: after a start at 1000 ms, a call at 1068 is dropped and
// one at 1069 starts the file again.
INSTANTIATE_TEST_SUITE_P(Gaps, SoundThrottleTest,
                         ::testing::Values(ThrottleCase{0, 1}, ThrottleCase{30, 1}, ThrottleCase{68, 1},
                                           ThrottleCase{69, 2}, ThrottleCase{100, 2}));

TEST_F(SoundControlTest, ThrottleIsPerFile) {
    sound->playEffect("btn");
    sound->playEffect("buy");
    EXPECT_EQ(countCalls("playEffect voice/btn.mp3"), 1u);
    EXPECT_EQ(countCalls("playEffect voice/buy.mp3"), 1u);
}

TEST_F(SoundControlTest, ThrottleKeepsWorkingWhenTheMillisecondClockWraps) {
    clockMs = (1LL << 31) - 10;  // 10 ms before the wrap
    sound->playEffect("btn");
    clockMs += 30;
    sound->playEffect("btn");
    EXPECT_EQ(countCalls("playEffect voice/btn.mp3"), 1u) << "30 ms later, across the wrap";
    // Now 100 ms after the start that played and 70 ms after the dropped call.
    clockMs += 70;
    sound->playEffect("btn");
    EXPECT_EQ(countCalls("playEffect voice/btn.mp3"), 2u);
}

TEST_F(SoundControlTest, ExplosionsQueueAndComeOutOneAtATimeAtLeast69MsApart) {
    for (int i = 0; i < 5; ++i) sound->playEffect("bomb");
    EXPECT_EQ(countCalls("playEffect voice/bubblebomb.mp3"), 0u);
    EXPECT_EQ(SoundControl::queuedEffectCount(), 5u);
    std::vector<long long> playedAt;
    // With 16 ms frames the shortest gap that reaches 69 ms is five frames, 80 ms (four give 64),
    // so five explosions fit into the 640 ms simulated.
    for (int frame = 0; frame < 40; ++frame) {
        clockMs += 16;
        size_t before = countCalls("playEffect voice/bubblebomb.mp3");
        sound->upPlayEffect();
        // Two starts in one frame would add a single time here and make the count of five fail.
        if (countCalls("playEffect voice/bubblebomb.mp3") > before) playedAt.push_back(clockMs);
    }
    ASSERT_EQ(playedAt.size(), 5u);
    for (size_t i = 1; i < playedAt.size(); ++i) EXPECT_GE(playedAt[i] - playedAt[i - 1], 69);
    EXPECT_EQ(SoundControl::queuedEffectCount(), 0u);
}

TEST_F(SoundControlTest, QueueIsServedAcrossTheClockWrap) {
    clockMs = (1LL << 31) - 40;
    // Rebuilt here so that a time taken at construction also lies before the wrap.
    SoundControl::destroyInstance();
    sound = SoundControl::sharedSoundControl();
    sound->playEffect("bomb");
    clockMs += 100;  // past the wrap; a plain difference would be negative forever
    sound->upPlayEffect();
    EXPECT_EQ(countCalls("playEffect voice/bubblebomb.mp3"), 1u);
}

// The switch counts when an explosion is requested, not when it leaves the queue; turning it off
// stops sounding effects but keeps what is waiting.
TEST_F(SoundControlTest, QueuedExplosionsPlayEvenAfterTheEffectsSwitchGoesOff) {
    sound->playEffect("bomb");
    sound->SetIsMusicOn(false);
    clockMs += 100;
    sound->upPlayEffect();
    EXPECT_EQ(countCalls("playEffect voice/bubblebomb.mp3"), 1u);
}

// "MUSIC_ON" governs the effects and "SOUND_ON" the music, not the other way round.
TEST_F(SoundControlTest, TheSwitchesAreCrossedWithRespectToTheirKeys) {
    EXPECT_TRUE(sound->SetIsMusicOn(false));
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("MUSIC_ON", true));
    EXPECT_EQ(countCalls("stopAllEffects"), 1u);
    sound->playEffect("btn");
    sound->playEffect("bomb");
    EXPECT_EQ(SoundControl::queuedEffectCount(), 0u);
    EXPECT_EQ(countCalls("playEffect voice/btn.mp3"), 0u);
    sound->playBackgroundMusic("bgm", true);
    EXPECT_EQ(countCalls("playBackgroundMusic voice/bgm.mp3 loop"), 1u) << "effects off, music still plays";

    audio->calls.clear();
    sound->SetIsMusicOn(true);
    EXPECT_TRUE(sound->SetIsSoundOn(false)) << "returns the previous value";
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("SOUND_ON", true));
    EXPECT_EQ(countCalls("stopBackgroundMusic"), 1u);
    sound->playEffect("btn");
    EXPECT_EQ(countCalls("playEffect voice/btn.mp3"), 1u) << "music off, effects still play";
}

TEST_F(SoundControlTest, MusicOffAndOnRestartsBgmLooping) {
    sound->playBackgroundMusic("bgm", true);
    sound->SetIsSoundOn(false);
    EXPECT_FALSE(sound->musicPlaying);
    audio->calls.clear();
    sound->SetIsSoundOn(true);
    EXPECT_TRUE(sound->musicPlaying);
    // SetIsSoundOn(true) starts the music by itself; the start is checked as the first call
    // because a volume call follows it.
    EXPECT_EQ(audio->calls.front(), "playBackgroundMusic voice/bgm.mp3 loop");
}

TEST_F(SoundControlTest, SecondStartWhilePlayingOnlyChangesTheName) {
    sound->playBackgroundMusic("bgm", true);
    sound->playBackgroundMusic("btn", false);
    EXPECT_EQ(sound->currentMusic, "btn");
    EXPECT_EQ(countCalls("playBackgroundMusic voice/bgm.mp3 loop"), 1u);
    EXPECT_EQ(audio->calls.size(), 2u) << "play and volume, once";
}

TEST_F(SoundControlTest, ResumeOnlyWhenTheMusicSwitchIsOn) {
    sound->pauseBackgroundMusic();
    sound->resumeBackgroundMusic();
    EXPECT_EQ(countCalls("resumeBackgroundMusic"), 1u);
    sound->SetIsSoundOn(false);
    sound->resumeBackgroundMusic();
    EXPECT_EQ(countCalls("resumeBackgroundMusic"), 1u);
    EXPECT_EQ(countCalls("pauseBackgroundMusic"), 1u);
}

TEST_F(SoundControlTest, SwitchesAreCopiedFromThePlayerRecord) {
    UserData::sharedUserData()->SetIsMusicOn(false);
    // The switches are read when the instance is built; the one from SetUp would still hold the
    // old values.
    SoundControl::destroyInstance();
    sound = SoundControl::sharedSoundControl();
    EXPECT_FALSE(sound->GetIsMusicOn());
    EXPECT_TRUE(sound->GetIsSoundOn());
}

}  // namespace
