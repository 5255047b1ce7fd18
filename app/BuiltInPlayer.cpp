/*
 * Lets the program play itself: the constructor sets up at most one driver from the options, a
 * campaign or a single level attempt, and with neither the object does nothing. beforeFrame()
 * advances that driver by one update, while done() and closingLine() report on it.
 */
#include "BuiltInPlayer.h"

#include <cstdio>

#include "CommandLine.h"
#include "engine/base/FrameProbe.h"

BuiltInPlayer::BuiltInPlayer(const CommandLine& cl) : m_Level(cl.level) {
    // For a single attempt the seed depends on the level too: seed 1 on level 5 gives 1 * 1009 + 5
    // = 1014.
    AutoPlayer::Model player;
    player.style = cl.casualPlayer ? AutoPlayer::Style::Casual : AutoPlayer::Style::Skilled;
    // As the level checker seeds it, so both play a casual attempt alike.
    player.seed = static_cast<unsigned long long>(cl.seed) * 1009ULL + static_cast<unsigned long long>(cl.level);
    if (cl.campaign) {
        // The campaign mixes in each attempt's number itself.
        player.seed = cl.seed;
        m_Campaign = std::make_unique<CampaignPlayer>([](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }, cl.campaignTo, player);
    } else if (cl.autoplay) {
        m_Attempt = std::make_unique<LevelAttempt>(player);
    }
}

void BuiltInPlayer::prepareStore(const CommandLine& cl) {
    // With a linked level there is no level number (level stays 0), so there is no progress to set
    // up.
    if (cl.autoplay && cl.level > 0) LevelAttempt::reachLevel(cl.level);
}

void BuiltInPlayer::beforeFrame() {
    engine::FrameProbeTimer timer(engine::FrameProbe::Player);
    if (m_Campaign) m_Campaign->update();
    if (m_Attempt) m_Attempt->update();
}

bool BuiltInPlayer::done() const {
    if (m_Campaign) return m_Campaign->finished();
    return m_Attempt && m_Attempt->finished();
}

std::string BuiltInPlayer::closingLine(unsigned long long frames) const {
    if (m_Campaign) return m_Campaign->summaryLine();
    if (!m_Attempt) return "";
    if (m_Attempt->finished()) return m_Attempt->verdict().line();
    return "level " + std::to_string(m_Level) + ": not decided after " + std::to_string(frames) +
           " frames";
}
