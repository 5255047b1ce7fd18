#pragma once

#include <memory>
#include <vector>

#include "AutoPlayer.h"
#include "LevelReport.h"

class MapLayer;
class PastimeLayer;

namespace levelcheck {

// Plays one level of the real game scene (the scene and game screen the program's --level
// builds) headless with a fixed step, driving the built-in player each frame. The caller
// points the engine at the assets and sets the screen size first.
class LevelPlaythrough {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    enum class Outcome { Playing, Won, Lost };

    LevelPlaythrough();
    ~LevelPlaythrough();

    // Seeds the game's random numbers and runs the level's scene; false without a game screen.
    bool start(int level, long seed);
    // One frame: the player looks and acts, then the engine runs the frame.
    void step();
    // Steps until the attempt is over or `frameCap` frames have run.
    PlayRun playToEnd(int frameCap);

    Outcome outcome() const { return m_Outcome; }
    // Decided, and after a win the closing sequence (dropped field, bonus throw) is done.
    bool finished() const { return m_Finished; }
    PastimeLayer* screen() const { return m_Screen; }
    MapLayer* board() const;
    int frame() const { return m_Frame; }
    PlayRun result() const;

    // The board is still: nothing flies, falls or plays its removal.
    static bool boardStill(const MapLayer* board);

private:
    // What the attempt's outcome depends on: score, goal counter, shots, bubbles.
    struct Signature {
        int score = -1, goal = -1, shotsLeft = -1, shotsFired = -1, bubbles = -1;
        bool operator==(const Signature&) const = default;
    };
    static Signature signatureOf(const PastimeLayer* screen);
    bool settled(int frames) const;
    void judge();

    AutoPlayer m_Player;
    PastimeLayer* m_Screen = nullptr;
    long m_Seed = 0;
    int m_Frame = 0;
    int m_StillFrames = 0;
    int m_UnchangedFrames = 0;
    Signature m_LastSignature;
    int m_ShotsAtDecision = 0;
    Outcome m_Outcome = Outcome::Playing;
    bool m_Finished = false;
};

// A frame cap that leaves every shot time to fly and settle, plus the closing sequence.
int frameCapFor(int shots);

// Plays a level once per seed 1..seeds; an empty summary when the level cannot be run.
PlaySummary playLevel(int level, int seeds);

}  // namespace levelcheck
