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
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "play/PastimeLayer.h"
#include "state/GlobalData.h"

namespace levelcheck {

namespace {

// After the last shot the board must stay still this long before the level counts as lost:
// goal items still fly to the counter for a second or two.
constexpr int kLossSettleFrames = 240;
// After a win, the closing sequence is over once the board has been still this long.
constexpr int kCloseSettleFrames = 60;
// How many times the settle time the counts must stay unchanged when bodies still jitter.
constexpr int kUnchangedFactor = 3;
// Metres a second below which a body counts as at rest.
constexpr float kRestSpeed = 0.2f;

PastimeLayer* runningScreen() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    auto* game = dynamic_cast<PastimeScene*>(running->getChildByTag(PastimeScene::kTag));
    return game ? dynamic_cast<PastimeLayer*>(game->getGameScreen()) : nullptr;
}

template <typename Value>
double mean(const std::vector<PlayRun>& runs, Value value) {
    if (runs.empty()) return 0.0;
    double sum = 0.0;
    for (const PlayRun& run : runs) sum += value(run);
    return sum / static_cast<double>(runs.size());
}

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

LevelPlaythrough::~LevelPlaythrough() { engine::Director::getInstance()->end(); }

bool LevelPlaythrough::start(int level, long seed) {
    engine::Director* director = engine::Director::getInstance();
    director->end();
    m_Player = AutoPlayer();
    m_Seed = seed;
    m_Frame = 0;
    m_StillFrames = 0;
    m_UnchangedFrames = 0;
    m_LastSignature = {};
    m_ShotsAtDecision = 0;
    m_Outcome = Outcome::Playing;
    m_Finished = false;
    srand48(seed);
    // Gift shots from the welcome page would change the shot budget between runs.
    GlobalData::sharedGlobalData()->setGiftBubbleNum(0);
    director->runWithScene(makeLevelScene(level));
    director->mainLoop(0.0f);
    m_Screen = runningScreen();
    return m_Screen != nullptr;
}

MapLayer* LevelPlaythrough::board() const { return m_Screen ? m_Screen->getBoard() : nullptr; }

void LevelPlaythrough::step() {
    if (MapLayer* b = board()) m_Player.update(b);
    engine::Director::getInstance()->mainLoop(kDt);
    ++m_Frame;
    judge();
}

bool LevelPlaythrough::boardStill(const MapLayer* board) {
    if (!board) return false;
    for (b2Body* body = board->m_World->GetBodyList(); body; body = body->GetNext()) {
        const Papaw* bubble = ContactListener::bubbleOf(reinterpret_cast<engine::Node*>(body->GetUserData().pointer));
        // A falling bubble can come to rest on a jar's outer rim and stay "removing" for good;
        // at rest, it changes nothing more.
        const bool atRest = !body->IsAwake() || body->GetLinearVelocity().Length() < kRestSpeed;
        if (bubble && (bubble->getIsMoving() || bubble->getIsRemoving()) && !atRest) return false;
    }
    for (const engine::Node* child : board->m_BubbleLayer->getChildren()) {
        if (child->getTag() == Papaw::kRemovingTag) return false;
    }
    return true;
}

LevelPlaythrough::Signature LevelPlaythrough::signatureOf(const PastimeLayer* screen) {
    const MapLayer* b = screen->getBoard();
    return {screen->game_score, screen->gain_goalnum, screen->ball_number, b->m_ShotsFired,
            static_cast<int>(b->m_BubbleList.size())};
}

// Still for `frames`, or, since a body can jitter for ever against a jar's rim, nothing
// that counts has changed for several times as long.
bool LevelPlaythrough::settled(int frames) const {
    return m_StillFrames >= frames || m_UnchangedFrames >= kUnchangedFactor * frames;
}

// Decides the attempt from the screen's own state, so that no dialog is needed: the goal
// counter against the goal, the shots left and a still board.
void LevelPlaythrough::judge() {
    if (m_Finished || !m_Screen) return;
    MapLayer* b = board();
    m_StillFrames = boardStill(b) ? m_StillFrames + 1 : 0;
    const Signature now = signatureOf(m_Screen);
    m_UnchangedFrames = now == m_LastSignature ? m_UnchangedFrames + 1 : 0;
    m_LastSignature = now;
    if (m_Outcome == Outcome::Playing) {
        if (m_Screen->gain_goalnum >= m_Screen->goal_num || m_Screen->game_win) {
            m_Outcome = Outcome::Won;
            m_ShotsAtDecision = b->m_ShotsFired;
            m_StillFrames = 0;
            return;
        }
        const bool outOfShots = m_Screen->ball_number <= 0 && !b->m_ReadyBubble;
        if (outOfShots && settled(kLossSettleFrames)) {
            m_Outcome = Outcome::Lost;
            m_ShotsAtDecision = b->m_ShotsFired;
            m_Finished = true;
        }
        return;
    }
    const RemoveLogicHooks* rules = b->getRemoveLogic();
    const bool closingDone = !rules || (rules->getEndStarted() && m_Screen->ball_number <= 0);
    if (closingDone && settled(kCloseSettleFrames)) m_Finished = true;
}

PlayRun LevelPlaythrough::playToEnd(int frameCap) {
    while (!m_Finished && m_Frame < frameCap) step();
    return result();
}

PlayRun LevelPlaythrough::result() const {
    PlayRun run;
    run.seed = m_Seed;
    run.won = m_Outcome == Outcome::Won;
    run.capped = !m_Finished;
    if (!m_Screen) return run;
    run.score = m_Screen->game_score;
    run.shotsUsed = m_Outcome == Outcome::Playing ? board()->m_ShotsFired : m_ShotsAtDecision;
    run.goalGained = std::min(m_Screen->gain_goalnum, m_Screen->goal_num);
    run.goalTarget = m_Screen->goal_num;
    run.frames = m_Frame;
    return run;
}

// About 1.5 s for each shot to settle, plus the opening scroll and the closing sequence.
int frameCapFor(int shots) { return 60 * (40 + 3 * std::max(shots, 1)); }

PlaySummary playLevel(int level, int seeds) {
    PlaySummary summary;
    for (long seed = 1; seed <= seeds; ++seed) {
        LevelPlaythrough play;
        if (!play.start(level, seed)) return {};
        summary.runs.push_back(play.playToEnd(frameCapFor(play.screen()->ball_number)));
    }
    return summary;
}

}  // namespace levelcheck
