#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "LevelPlay.h"
#include "engine/base/Fnv1a.h"
#include "game/play/PlaySandbox.h"

namespace {

// The fixture level with a tutorial, a tile goal and three rows: the player taps through the
// pages, wins in a few shots, and the closing sequence throws the rest with random pushes.
constexpr int kLevel = 1;
constexpr long kSeed = 5;
constexpr int kFrames = 1500;
// Set to rewrite the stored hash after a deliberate change of the rules, the physics or the player.
constexpr const char* kUpdateVariable = "BJ_UPDATE_DETERMINISM_HASH";

const std::filesystem::path kStoredHash = std::filesystem::path(__FILE__).parent_path() / "determinism.hash";

using engine::Fnv1a;

class DeterminismTest : public PlaySandbox {
protected:
    // Plays the level with the built-in player and hashes every bubble's cell and kind and
    // every body's position and velocity, bit for bit.
    uint64_t playAndHash(int* shots) {
        levelcheck::LevelPlaythrough play;
        EXPECT_TRUE(play.start(kLevel, kSeed));
        if (!play.screen()) return 0;
        for (int i = 0; i < kFrames; ++i) play.step();
        const MapLayer* board = play.board();
        Fnv1a hash;
        for (const Papaw* bubble : board->bubbles().list()) {
            hash.add(bubble->getRowIndex());
            hash.add(bubble->getColumnIndex());
            hash.add(bubble->m_KindData.key.data(), bubble->m_KindData.key.size());
        }
        for (const b2Body* body = board->getWorld()->GetBodyList(); body; body = body->GetNext()) {
            hash.add(body->GetPosition().x);
            hash.add(body->GetPosition().y);
            hash.add(body->GetLinearVelocity().x);
            hash.add(body->GetLinearVelocity().y);
        }
        hash.add(play.screen()->progress().score);
        *shots = board->getShotsFired();
        return hash.value();
    }

    static std::string hex(uint64_t value) {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
        return text;
    }
};

TEST_F(DeterminismTest, TheSameSeedPlaysTheSameGame) {
    int firstShots = 0;
    int secondShots = 0;
    const uint64_t first = playAndHash(&firstShots);
    const uint64_t second = playAndHash(&secondShots);
    EXPECT_GE(firstShots, 2) << "the player must get past the tutorial and shoot";
    EXPECT_EQ(firstShots, secondShots);
    EXPECT_EQ(hex(first), hex(second));
}

// The hash holds across build types (the build turns off fused multiply-adds), so a change
// in it means the game plays differently.
TEST_F(DeterminismTest, TheGameMatchesTheStoredHash) {
    int shots = 0;
    const std::string hash = hex(playAndHash(&shots));
    if (std::getenv(kUpdateVariable)) {
        std::ofstream(kStoredHash) << hash << "\n";
        GTEST_SKIP() << "stored hash rewritten: " << hash;
    }
    std::string stored;
    std::ifstream(kStoredHash) >> stored;
    EXPECT_EQ(hash, stored) << "if the change is meant, run once with " << kUpdateVariable << "=1";
}

}  // namespace
