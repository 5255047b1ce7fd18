#pragma once

#include <string>

#include "AutoPlayer.h"
#include "Finger.h"
#include "engine/base/RefPtr.h"
#include "play/PastimeLayer.h"

class FinallyGame;

// What an attempt left the player with, read from the store once the result dialog opened.
struct LevelVerdict {
    int level = 0;
    bool won = false;
    int stars = 0;        // stored for the level
    int score = 0;        // stored best score of the level (a win) or the attempt's score (a loss)
    std::string reason;   // why it was lost: "out of shots", "goal met without a star", ...
    // A win whose end-of-level save did not reach the disk: why ("the disk is full"); its
    // stars and score are then the attempt's own.
    std::string notSaved;

    // "level N: won, S stars, score X saved", "... score X not saved (reason)" or
    // "level N: lost (reason)".
    std::string line() const;
};

// Plays one attempt at the level of the running game screen as a player would: the built-in
// player shoots, every revive offer is declined through its close button, a rating dialog
// is closed, and the attempt ends when the result dialog opens. The verdict is what the
// store keeps then: a win is the level's stars (at least one) and the next level unlocked
// (the last level has none to unlock), shown on the victory dialog.
class LevelAttempt {
public:
    // Frames an attempt may take before it is given up: far beyond any level's length.
    static constexpr int kFrameCap = 60 * 60 * 15;

    LevelAttempt();
    explicit LevelAttempt(const AutoPlayer::Model& player);
    // Once a frame, before the engine runs it.
    void update();
    bool finished() const { return m_Finished; }
    const LevelVerdict& verdict() const { return m_Verdict; }
    int shotsFired() const { return m_Player.shotsFired(); }
    int frames() const { return m_Frames; }
    // The result dialog that ended the attempt (null before, or once it has gone).
    FinallyGame* resultDialog() const;
    PastimeLayer* screen() const { return m_Screen; }
    Finger& finger() { return m_Finger; }

    // The game screen of the running game scene, or null.
    static PastimeLayer* runningScreen();
    // The result dialog on the running game screen or on the scene, or null.
    static FinallyGame* shownResultDialog();
    // Raises the store's unlocked level to `level`, as for a player who has reached it, so
    // that a win there can be told by what it unlocks.
    static void reachLevel(int level);

private:
    void declineOffers();
    void judge(FinallyGame* dialog);

    AutoPlayer m_Player;
    Finger m_Finger;
    // Held, so a screen that has gone can never be mistaken for a new one at its address.
    engine::RefPtr<PastimeLayer> m_Screen;
    bool m_DeclinedRevive = false;
    bool m_Finished = false;
    int m_Frames = 0;
    LevelVerdict m_Verdict;
};
