/*
 * Pins down how player progress is kept: the Base64 text codec, the exact keys and texts that
 * reach the store, and how odd or oversized texts read back. The fixture starts each test with an
 * empty store, and user() creates UserData on first use, so a test can plant raw text before
 * anything reads it. Later tests cover restarts, the high score rule, analytics lines and a save
 * that the database turns away.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <climits>

#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "game/state/StateSandbox.h"

namespace {

struct Base64Case {
    const char* plain;
    const char* encoded;
};

class Base64Test : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Test, EncodesWithTheStandardAlphabetAndPaddingAndDecodesBack) {
    std::string plain = GetParam().plain;
    EXPECT_EQ(encryptStr(plain.data(), static_cast<int>(plain.size())), GetParam().encoded);
    EXPECT_EQ(parseStr(GetParam().encoded), plain);
}

// The last case reaches the two symbols that are not letters or digits: bytes fb ff split into the
// six-bit groups 62, 63 and 60, which are '+', '/' and '8', and one '=' fills the block of four.
INSTANTIATE_TEST_SUITE_P(RfcVectors, Base64Test,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="}, Base64Case{"fo", "Zm8="},
                                           Base64Case{"foo", "Zm9v"}, Base64Case{"foob", "Zm9vYg=="},
                                           Base64Case{"fooba", "Zm9vYmE="}, Base64Case{"foobar", "Zm9vYmFy"},
                                           Base64Case{"120", "MTIw"}, Base64Case{"0", "MA=="},
                                           Base64Case{"-45", "LTQ1"}, Base64Case{"\xfb\xff", "+/8="}));

struct DecodeCase {
    const char* text;
    const char* decoded;
};

class Base64DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Base64DecodeTest, StopsSilentlyAtTheFirstCharacterOutsideTheAlphabet) {
    EXPECT_EQ(parseStr(GetParam().text), GetParam().decoded);
}

// Only whole bytes come out. A single character carries six bits and gives nothing; "MT" carries
// twelve, so eight become "1" and four are dropped. Padding ends the text, even with more behind
// it. The '_' of the last case is read as 63, the same value as '/'.
INSTANTIATE_TEST_SUITE_P(Texts, Base64DecodeTest,
                         ::testing::Values(DecodeCase{"0", ""}, DecodeCase{"1", ""}, DecodeCase{"MTIw=MTIw", "120"},
                                           DecodeCase{"MTIw!", "120"}, DecodeCase{"MT", "1"}, DecodeCase{"MTI", "12"},
                                           DecodeCase{"MTIw MTIw", "120"}, DecodeCase{"_w==", "\xff"}));

class UserDataTest : public StateSandbox {
protected:
    UserData* user() { return UserData::sharedUserData(); }
};

TEST_F(UserDataTest, FreshInstallationDefaults) {
    EXPECT_EQ(user()->GetUnlockLevel(), 1);
    EXPECT_EQ(user()->GetUserGold(), 0);
    EXPECT_EQ(user()->GetXXSkillNum(2), 0);
    EXPECT_EQ(user()->GetLevelStarNum(4), 0);
    EXPECT_EQ(user()->GetLevelScore(4), 0);
    EXPECT_EQ(user()->GetLevelHighScore(4), 0);
    EXPECT_EQ(user()->GetDesignLevelNum(), 0);
    EXPECT_FALSE(user()->GetLevelDataInited());
    EXPECT_TRUE(user()->GetIsSoundOn());
    EXPECT_TRUE(user()->GetIsMusicOn());
    EXPECT_EQ(user()->currentLevel, 1);
    EXPECT_FALSE(user()->getIsYingdaoEnd());
}

// The lambdas in the table capture nothing, so they convert to the plain function pointer held
// here.
struct StoredCase {
    const char* key;
    void (*write)(UserData*);
    const char* stored;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class UserDataStorageTest : public UserDataTest, public ::testing::WithParamInterface<StoredCase> {};

// The text in the store is fixed, so a value saved by one build reads the same in any other.
TEST_P(UserDataStorageTest, NumbersAreStoredAsBase64OfTheirDecimalText) {
    GetParam().write(user());
    auto* store = engine::UserDefault::getInstance();
    // The default "absent" matches no expected text, so a setter that wrote to another key shows
    // up as such.
    EXPECT_EQ(store->getStringForKey(GetParam().key, "absent"), GetParam().stored);
}

// Level and skill numbers are part of the key, in decimal and without leading zeros. One
// SetLevelScore call fills two keys, because 2500 is not below the high score of 0 in a new store.
INSTANTIATE_TEST_SUITE_P(
    Keys, UserDataStorageTest,
    ::testing::Values(StoredCase{"USER_GOLD", [](UserData* u) { u->SetUserGold(120); }, "MTIw"},
                      StoredCase{"SKILL_NUM_3", [](UserData* u) { u->SetXXSkillNum(3, 7); }, "Nw=="},
                      StoredCase{"LEVEL_STAR_12", [](UserData* u) { u->SetLevelStarNum(12, 3); }, "Mw=="},
                      StoredCase{"LEVEL_SCORE_5", [](UserData* u) { u->SetLevelScore(5, 2500); }, "MjUwMA=="},
                      StoredCase{"LEVEL_HIGH_SCORE_5", [](UserData* u) { u->SetLevelScore(5, 2500); }, "MjUwMA=="},
                      StoredCase{"UNLOCK_LEVEL", [](UserData* u) { u->SetUnlockLevel(14, false); }, "MTQ="},
                      StoredCase{"DESIGN_LEVEL_NUM", [](UserData* u) { u->SetDesignLevelNum(60); }, "NjA="}));

TEST_F(UserDataTest, ValuesSurviveARestart) {
    user()->SetUserGold(120);
    user()->SetIsSoundOn(false);
    user()->SetLevelDataInited(true);
    restartProgram();
    EXPECT_EQ(user()->GetUserGold(), 120);
    EXPECT_FALSE(user()->GetIsSoundOn());
    // Music was never set, so this shows that storing the sound switch leaves its neighbour at the
    // default.
    EXPECT_TRUE(user()->GetIsMusicOn());
    EXPECT_TRUE(user()->GetLevelDataInited());
}

TEST_F(UserDataTest, HighScoreRisesOnlyWhenTheScoreIsNotBelowIt) {
    user()->SetLevelScore(3, 800);
    user()->SetLevelScore(3, 500);
    EXPECT_EQ(user()->GetLevelScore(3), 500);
    EXPECT_EQ(user()->GetLevelHighScore(3), 800);
    // Raises the record alone, so the next two scores test a tie at 900 and a pass by one point.
    user()->SetLevelHighScore(3, 900);
    user()->SetLevelScore(3, 900);
    EXPECT_EQ(user()->GetLevelHighScore(3), 900) << "an equal score rewrites it";
    user()->SetLevelScore(3, 901);
    EXPECT_EQ(user()->GetLevelHighScore(3), 901);
}

struct RawCase {
    const char* stored;
    int value;
};

class UserDataRawTextTest : public UserDataTest, public ::testing::WithParamInterface<RawCase> {};

TEST_P(UserDataRawTextTest, StoredTextsThatDoNotDecodeToDigitsReadAsThePartialNumber) {
    // Written straight to the store, past the encoder and before user() is first called.
    engine::UserDefault::getInstance()->setStringForKey("USER_GOLD", GetParam().stored);
    EXPECT_EQ(user()->GetUserGold(), GetParam().value);
}

// Reading takes the number at the front of the decoded text, with its sign, and stops at the first
// other character; no leading digits gives 0. "!!" already ends the decoding at its first
// character, so it reads like an empty text.
INSTANTIATE_TEST_SUITE_P(Texts, UserDataRawTextTest,
                         ::testing::Values(RawCase{"", 0}, RawCase{"!!", 0}, RawCase{"YWJj", 0},
                                           RawCase{"MTJhYg==", 12}, RawCase{"MTIw", 120}, RawCase{"LTU=", -5},
                                           // Beyond int range: clamped, never wrapped.
                                           RawCase{"MjE0NzQ4MzY0OA==", INT_MAX}, RawCase{"NDI5NDk2NzI5Ng==", INT_MAX},
                                           RawCase{"OTk5OTk5OTk5OTk=", INT_MAX}, RawCase{"LTk5OTk5OTk5OTk5", INT_MIN}));

TEST_F(UserDataTest, UnlockingReportsTheLevelAndTheCurrentLevelToAnalytics) {
    // Differs from the level unlocked below, so the expected lines show which number goes into
    // which report.
    user()->currentLevel = 6;
    user()->SetUnlockLevel(7);
    EXPECT_EQ(user()->GetUnlockLevel(), 7);
    EXPECT_EQ(user()->currentLevel, 6) << "the unlock does not move the current level";
    EXPECT_EQ(analyticsLines(),
              (std::vector<std::string>{"event max_unlock_level max_unlock_level 7", "setUserLevel 6"}));
}

// A level-end batch the store refused unlocks nothing, so nothing is reported unlocked.
TEST_F(UserDataTest, ARefusedLevelEndUnlocksAndReportsNothing) {
    user()->SetUnlockLevel(3);
    // Counted after the setup call above, which may add lines of its own.
    const size_t before = analyticsLines().size();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(engine::UserDefault::getStorePath().c_str(), &other), SQLITE_OK);
    // SQLite allows one writer at a time, and BEGIN IMMEDIATE claims that place at once. While
    // this second connection holds it, the save below cannot write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::setLogQuiet(true);
    EXPECT_FALSE(user()->saveLevelResult(3, 5000, 2, 10).saved());
    engine::setLogQuiet(false);
    // Releases the write lock; without this the second save would be refused as well.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(user()->GetUnlockLevel(), 3);
    EXPECT_EQ(analyticsLines().size(), before);

    // The same arguments as the refused call, so only the lock explains the different outcome.
    // Finishing level 3 moves the unlocked level from 3 to 4.
    EXPECT_TRUE(user()->saveLevelResult(3, 5000, 2, 10).saved());
    EXPECT_EQ(user()->GetUnlockLevel(), 4);
    EXPECT_EQ(analyticsLines().size(), before + 4) << "two unlock calls, each an event and the user's level";
}

}  // namespace
