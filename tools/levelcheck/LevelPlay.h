#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "LevelAttempt.h"
#include "LevelReport.h"

class MapLayer;
class PastimeLayer;

namespace levelcheck {

// Plays one level of the real game scene (the scene and game screen the program's --level
// builds) headless with a fixed step, as the program's --autoplay does: the built-in player
// shoots, declines the revive offer and the attempt ends at the result dialog, judged by
// what the store keeps. Each run starts as a player who has just reached the level: the
// level's record is cleared and it is the unlocked level. The caller points the engine at
// the assets, the store at a scratch file and sets the screen size first.
class LevelPlaythrough {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    LevelPlaythrough();
    ~LevelPlaythrough();

    // Seeds the game's random numbers and runs the level's scene; false without a game screen.
    // A casual player's aim errors follow from the seed and the level.
    bool start(int level, long seed, AutoPlayer::Style style = AutoPlayer::Style::Skilled);
    // One frame: the player looks and acts, then the engine runs the frame.
    void step();
    // Steps until the result dialog opens or `frameCap` frames have run.
    PlayRun playToEnd(int frameCap);

    bool finished() const { return m_Attempt.finished(); }
    const LevelVerdict& verdict() const { return m_Attempt.verdict(); }
    PastimeLayer* screen() const { return m_Screen.get(); }
    MapLayer* board() const;
    int frame() const { return m_Frame; }
    PlayRun result() const;

private:
    LevelAttempt m_Attempt;
    engine::RefPtr<PastimeLayer> m_Screen;
    long m_Seed = 0;
    int m_Frame = 0;
};

// A frame cap that leaves every shot time to fly and settle, plus the closing sequence.
int frameCapFor(int shots);

// Plays a level once with one seed; nothing when the level cannot be run.
std::optional<PlayRun> playSeed(int level, long seed, AutoPlayer::Style style = AutoPlayer::Style::Skilled);

// Seeds first..last of a run over the levels.
struct SeedRange {
    long first = 1;
    long last = 3;
    int count() const { return static_cast<int>(last - first + 1); }
};

// Plays a level once per seed of the range; an empty summary when the level cannot be run.
PlaySummary playLevel(int level, SeedRange seeds, AutoPlayer::Style style = AutoPlayer::Style::Skilled);
// Seeds 1..seeds, skilled.
PlaySummary playLevel(int level, int seeds);

}  // namespace levelcheck
