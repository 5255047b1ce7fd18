#pragma once

#include <memory>

#include "CampaignPlayer.h"
#include "LevelAttempt.h"

struct CommandLine;

// The built-in player as the program runs it: one level to its result (--autoplay) or the
// whole campaign from the loading screen (--campaign); nothing otherwise.
class BuiltInPlayer {
public:
    explicit BuiltInPlayer(const CommandLine& cl);
    bool active() const { return m_Attempt || m_Campaign; }
    // Before the level scene is built: the player has reached the level it plays.
    static void prepareStore(const CommandLine& cl);
    // Once a frame, before the engine runs it.
    void beforeFrame();
    // The attempt or the campaign has ended.
    bool done() const;
    // The closing line: what the store kept of the level, or the campaign's summary.
    std::string closingLine(unsigned long long frames) const;

private:
    std::unique_ptr<LevelAttempt> m_Attempt;
    std::unique_ptr<CampaignPlayer> m_Campaign;
    int m_Level = 0;
};
