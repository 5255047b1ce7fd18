#pragma once

#include <string>

namespace engine {
class Scene;
}

// A level opened from a link (`--play-link`, the page's `#level=`) is a guest: it is decoded
// and checked before anything is built, played on a scratch store (the player's progress and
// coins are never opened), and ends on its own result dialog, "Play again" or "Back" (to the
// welcome page). Its best score is kept under its own key in "guests.db" beside the
// player's store. Coins the platform pays meanwhile are recorded in the player's own store
// (PendingCredits::keepForStore), credited there by the next run on it, and a band says so.
class GuestPlay {
public:
    // The level number the linked level is played as: past every campaign level, so nothing
    // of the campaign (tutorials, the gift box, the map) belongs to it.
    static constexpr int kGuestLevel = 100000;
    static constexpr const char* kBestKeyPrefix = "GUEST_BEST_";
    static constexpr int kNoticeTag = 7731;
    static constexpr int kResultTag = 7732;
    // The band saying the platform's coins wait for the player's own game.
    static constexpr int kKeptNoticeTag = 7733;

    // Before anything reads the store: decodes the link and, when it is good, puts the game
    // on a scratch store. Needs the asset folder set.
    static void prepare(const std::string& link);
    // The guest's game scene; null for a refused link, with `refusal` set to the message
    // the welcome page shows.
    static engine::Scene* start(std::string& refusal);
    // The message a refused link leaves on the welcome page once it shows.
    static void noticeOnWelcomePage(const std::string& message);
    // The program is ending: the scratch store goes (the player's store stays unopened).
    static void finish();
    // The best score kept for the level text (0 before its first result).
    static int bestScore(const std::string& levelText);
};
