/*
 * Plays levels unattended in the real engine and condenses the attempts into figures. For each
 * seed of a range playLevel calls playSeed, which builds a new LevelPlaythrough, starts it, steps
 * it until a verdict or the frame cap, and takes its result. The director, the random generator
 * and the player's stored record are shared by the whole process, so start sets them afresh and
 * the runs follow one another. The summary's figures are worked out from the kept runs at each
 * call.
 */
#include "LevelPlay.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "LevelLaunch.h"
#include "board/ContactListener.h"
#include "board/MapLayer.h"
#include "board/Papaw.h"
#include "board/PastimeScene.h"
#include "board/RemoveLogicHooks.h"
#include "data/GuankaData.h"
#include "engine/base/Random48.h"
#include "engine/base/Director.h"
#include "engine/base/FrameProbe.h"
#include "engine/scene/Scene.h"
#include "play/Navigator.h"
#include "play/PastimeLayer.h"
#include "state/GlobalData.h"
#include "state/UserData.h"

namespace levelcheck {

namespace {

template <typename Value>
double mean(const std::vector<PlayRun>& runs, Value value) {
    if (runs.empty()) return 0.0;
    double sum = 0.0;
    for (const PlayRun& run : runs) sum += value(run);
    return sum / static_cast<double>(runs.size());
}

// Starts from the first run's value rather than 0, which would otherwise win as the minimum of
// positive scores.
template <typename Value>
int extreme(const std::vector<PlayRun>& runs, Value value, bool largest) {
    if (runs.empty()) return 0;
    int best = value(runs.front());
    for (const PlayRun& run : runs) best = largest ? std::max(best, value(run)) : std::min(best, value(run));
    return best;
}

int scoreOf(const PlayRun& run) { return run.score; }
int shotsOf(const PlayRun& run) { return run.shotsUsed; }

}  // namespace

int PlaySummary::wins() const {
    return static_cast<int>(std::count_if(runs.begin(), runs.end(), [](const PlayRun& r) { return r.won; }));
}
double PlaySummary::winRate() const { return runs.empty() ? 0.0 : wins() / static_cast<double>(runs.size()); }
double PlaySummary::meanScore() const { return mean(runs, scoreOf); }
int PlaySummary::minScore() const { return extreme(runs, scoreOf, false); }
int PlaySummary::maxScore() const { return extreme(runs, scoreOf, true); }
double PlaySummary::meanShots() const { return mean(runs, shotsOf); }
int PlaySummary::minShots() const { return extreme(runs, shotsOf, false); }
int PlaySummary::maxShots() const { return extreme(runs, shotsOf, true); }

LevelPlaythrough::LevelPlaythrough() = default;

// The body runs before the members are destroyed, so the director ends while m_Screen still holds
// its reference.
LevelPlaythrough::~LevelPlaythrough() { engine::Director::getInstance()->end(); }

bool LevelPlaythrough::start(int level, long seed, AutoPlayer::Style style) {
    engine::Director* director = engine::Director::getInstance();
    director->end();
    AutoPlayer::Model player;
    player.style = style;
    // Mixes both numbers into one seed: seed 2 on level 5 gives 2 * 1009 + 5 = 2023. Levels below
    // 1009 cannot collide with those of another seed.
    player.seed = static_cast<unsigned long long>(seed) * 1009ULL + static_cast<unsigned long long>(level);
    m_Attempt = LevelAttempt(player);
    m_Seed = seed;
    m_Frame = 0;
    // Must come before the scene is built, so that draws made while building it repeat with the
    // seed too.
    engine::Random48::shared().seed(seed);
    GlobalData* global = GlobalData::sharedGlobalData();
    // Gift shots from the welcome page would change the shot budget between runs.
    global->setGiftBubbleNum(0);
    UserData* user = UserData::sharedUserData();
    user->SetLevelStarNum(level, 0);
    user->SetLevelScore(level, 0);
    user->SetUnlockLevel(level, true);
    // The checker plays one level and reads its end from the screen: nothing else opens.
    if (!Navigator::installed()) Navigator::install(&Navigator::nowhere());
    director->runWithScene(makeLevelScene(level));
    // The first frame runs the scene, as the program's first frame does, so that both play
    // the same game from the same seed.
    step();
    // Looked up after the first frame; a null screen makes start fail, and playSeed then returns
    // nothing.
    m_Screen = LevelAttempt::runningScreen();
    return m_Screen != nullptr;
}

MapLayer* LevelPlaythrough::board() const { return m_Screen ? m_Screen->getBoard() : nullptr; }

void LevelPlaythrough::step() {
    {
        // The inner block ends the timer before the engine's frame, so the player's thinking is
        // measured alone.
        engine::FrameProbeTimer timer(engine::FrameProbe::Player);
        m_Attempt.update();
    }
    engine::Director::getInstance()->mainLoop(kDt);
    ++m_Frame;
}

// m_Frame already includes the frame that start ran, so the cap is a total for the attempt.
PlayRun LevelPlaythrough::playToEnd(int frameCap) {
    while (!finished() && m_Frame < frameCap) step();
    return result();
}

PlayRun LevelPlaythrough::result() const {
    PlayRun run;
    run.seed = m_Seed;
    run.won = finished() && verdict().won;
    // rfind with position 0 is a prefix test: a finished attempt whose reason begins with "no end"
    // counts as capped as well.
    run.capped = !finished() || verdict().reason.rfind("no end", 0) == 0;
    // Without a screen the score, shot, goal and frame figures keep their zeros.
    if (!m_Screen) return run;
    run.score = finished() ? verdict().score : m_Screen->game_score;
    run.shotsUsed = board()->m_ShotsFired;
    // Surplus is cut off: 12 items gained towards a goal of 10 are reported as 10.
    run.goalGained = std::min(m_Screen->gain_goalnum, m_Screen->goal_num);
    run.goalTarget = m_Screen->goal_num;
    run.frames = m_Frame;
    return run;
}

// About 1.5 s for each shot to settle, plus the opening scroll and the closing sequence.
int frameCapFor(int shots) { return 60 * (40 + 3 * std::max(shots, 1)); }

std::optional<PlayRun> playSeed(int level, long seed, AutoPlayer::Style style) {
    LevelPlaythrough play;
    if (!play.start(level, seed, style)) return std::nullopt;
    // The level's shot count sets the cap: 20 shots allow 60 * (40 + 60) = 6000 frames, or 100
    // seconds of play.
    return play.playToEnd(frameCapFor(play.screen()->ball_number));
}

PlaySummary playLevel(int level, SeedRange seeds, AutoPlayer::Style style) {
    PlaySummary summary;
    for (long seed = seeds.first; seed <= seeds.last; ++seed) {
        std::optional<PlayRun> run = playSeed(level, seed, style);
        // One seed that cannot start discards the runs gathered so far, so a summary never covers
        // just part of its range.
        if (!run) return {};
        summary.runs.push_back(*run);
    }
    return summary;
}

PlaySummary playLevel(int level, int seeds) { return playLevel(level, SeedRange{1, seeds}); }

}  // namespace levelcheck
