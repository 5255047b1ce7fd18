#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Finger.h"
#include "LevelAttempt.h"

// Plays the campaign as a person would, from the loading screen on: the welcome page's Play,
// the first unfinished level on the level map, the gift box when it shows (open the gift,
// then play), the level with the built-in player, the result dialog's Next after a win or
// Replay after a loss. A level lost kTriesPerLevel times in a row ends the campaign there;
// so does a win on the last level. Every tap goes through the touch dispatch.
class CampaignPlayer {
public:
    static constexpr int kTriesPerLevel = 5;
    // Frames the front end may stay without anything to tap before the run is given up.
    static constexpr int kIdleFrameCap = 60 * 60;

    // Where each attempt's line goes (stdout in the program); a `lastLevel` above 0 ends the
    // campaign once that level is won. A casual player's aim errors follow from `player.seed`
    // and the attempt's number.
    explicit CampaignPlayer(std::function<void(const std::string&)> report, int lastLevel = 0,
                            AutoPlayer::Model player = {});
    // Once a frame, before the engine runs it.
    void update();
    bool finished() const { return m_Finished; }
    int attempts() const { return m_Attempts; }
    int levelsWon() const { return m_Won; }
    // "campaign: reached level R of N, W won, S stars, A attempts", from the store.
    std::string summaryLine() const;

private:
    void playLevel();
    void answerResult(const LevelVerdict& verdict);
    void openGiftBox(engine::Node* box);
    void pickLevelOnMap(engine::Node* map);
    void stop(const std::string& why);

    std::function<void(const std::string&)> m_Report;
    int m_LastLevel = 0;
    AutoPlayer::Model m_Player;
    Finger m_Finger;
    std::unique_ptr<LevelAttempt> m_Attempt;
    bool m_Reported = false;
    bool m_GiftOpened = false;
    bool m_GiftReported = false;
    int m_MapFrames = 0;
    int m_IdleFrames = 0;
    int m_Attempts = 0;
    int m_Won = 0;
    // The reason of the last won level whose save did not reach the disk.
    std::string m_NotSaved;
    std::map<int, int> m_Tries;
    bool m_Finished = false;
};
