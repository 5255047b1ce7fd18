/*
 * Drives a run through the game's screens, one decision per frame, from what the running scene
 * shows. A running level comes first and goes to a LevelAttempt; otherwise the gift box, the level
 * map and the play button are looked for in that order, and the first one found gets the finger.
 * Flags and counters belonging to a screen are cleared on later frames that get past it, so the
 * order of these tests matters. Progress is read back from UserData, while attempts, wins and
 * tries are counted here.
 */
#include "CampaignPlayer.h"

#include <algorithm>

#include "data/UiConfig.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/table/TableView.h"
#include "frontend/LevelItemSprite.h"
#include "frontend/RolllLevelLayer.h"
#include "frontend/givingLayer.h"
#include "play/FinallyGame.h"
#include "state/GlobalData.h"
#include "state/UserData.h"

namespace {

// A page is looked at this long before it is tapped, as its opening animation plays.
constexpr int kLookFrames = 40;

int levelCount() { return UiConfig::getInstance()->getMaxConfigLevel(nullptr); }

}  // namespace

CampaignPlayer::CampaignPlayer(std::function<void(const std::string&)> report, int lastLevel,
                               AutoPlayer::Model player)
    : m_Report(std::move(report)), m_LastLevel(lastLevel), m_Player(player) {}

// An empty reason is the ordinary end after the last win and reports nothing.
void CampaignPlayer::stop(const std::string& why) {
    if (!why.empty()) m_Report("campaign: stopped: " + why);
    m_Finished = true;
}

void CampaignPlayer::update() {
    // Runs even once the campaign has finished, so a touch still down can be lifted.
    m_Finger.update();
    if (m_Finished) return;
    if (LevelAttempt::runningScreen()) {
        m_IdleFrames = 0;
        playLevel();
        return;
    }
    // Between screens: the attempt ended with its scene.
    m_Attempt.reset();
    m_Reported = false;
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    if (engine::Node* box = Finger::findShownByTag(givingLayer::kTag, scene)) {
        m_IdleFrames = 0;
        openGiftBox(box);
        return;
    }
    m_GiftOpened = false;
    m_GiftReported = false;
    if (engine::Node* map = Finger::findShownByTag(RolllLevelLayer::kTag, scene)) {
        m_IdleFrames = 0;
        pickLevelOnMap(map);
        return;
    }
    m_MapFrames = 0;
    if (engine::Node* play = Finger::findShown("btn_play", scene)) {
        if (++m_IdleFrames > kLookFrames) m_Finger.tap(play);
        return;
    }
    // Loading and transition screens pass by themselves.
    if (++m_IdleFrames > kIdleFrameCap) stop("nothing to tap for " + std::to_string(kIdleFrameCap) + " frames");
}

void CampaignPlayer::playLevel() {
    if (!m_Attempt) {
        ++m_Attempts;
        AutoPlayer::Model player = m_Player;
        // Each attempt gets its own seed: seed 2 and attempt 3 give 2 * 1009 + 3 = 2021. The same
        // seed therefore repeats the same series.
        player.seed = m_Player.seed * 1009ULL + static_cast<unsigned long long>(m_Attempts);
        m_Attempt = std::make_unique<LevelAttempt>(player);
    }
    m_Attempt->update();
    if (!m_Attempt->finished()) return;
    const LevelVerdict& verdict = m_Attempt->verdict();
    // The finished verdict stays for as long as the result screen does, so it is counted and
    // reported once, while answerResult runs every frame until the screen goes.
    if (!m_Reported) {
        m_Reported = true;
        const int tries = ++m_Tries[verdict.level];
        if (verdict.won) ++m_Won;
        if (!verdict.notSaved.empty()) m_NotSaved = verdict.notSaved;
        m_Report("campaign: attempt " + std::to_string(m_Attempts) + " (try " + std::to_string(tries) +
                 "): " + verdict.line());
    }
    answerResult(verdict);
}

void CampaignPlayer::answerResult(const LevelVerdict& verdict) {
    FinallyGame* dialog = m_Attempt->resultDialog();
    // The prefix is the one LevelAttempt::update writes at its frame cap. With other verdicts a
    // missing dialog just means waiting.
    if (!dialog) {
        // The attempt ran out of frames without a dialog: nothing a player could tap.
        if (!verdict.won && verdict.reason.rfind("no end", 0) == 0) stop("level " + std::to_string(verdict.level) + " did not end");
        return;
    }
    // A limit beyond the last level is cut to it: 500 with 300 levels gives 300.
    const int last = m_LastLevel > 0 ? std::min(m_LastLevel, levelCount()) : levelCount();
    if (verdict.won && verdict.level >= last) {
        stop("");
        return;
    }
    // playLevel has already counted this loss, so the fifth one stops here without tapping
    // restart.
    if (!verdict.won && m_Tries[verdict.level] >= kTriesPerLevel) {
        stop("level " + std::to_string(verdict.level) + " lost " + std::to_string(kTriesPerLevel) + " times");
        return;
    }
    if (dialog->isTouchLocked()) return;
    if (engine::Node* button = Finger::findShown(verdict.won ? "btn_continue" : "btn_restart", dialog)) {
        m_Finger.tap(button);
    }
}

// The gift is opened first (it draws the extra shots), then the level is played.
void CampaignPlayer::openGiftBox(engine::Node* box) {
    if (m_Finger.busy()) return;
    if (!m_GiftOpened) {
        engine::Node* gift = Finger::findShownByTag(givingLayer::kGiftTag, box);
        // Set only when the finger took the tap; a busy finger or hidden gift is tried again next
        // frame.
        if (gift && m_Finger.tap(gift)) m_GiftOpened = true;
        return;
    }
    engine::Node* play = Finger::findShown("btn_ADplay", box);
    // The tap comes before the flag test, so the button can be tapped again while the line is
    // reported only once.
    if (play && m_Finger.tap(play) && !m_GiftReported) {
        m_GiftReported = true;
        const int shots = GlobalData::sharedGlobalData()->getGiftBubbleNum();
        m_Report("campaign: gift box before level " + std::to_string(UserData::sharedUserData()->currentLevel) + ": +" +
                 std::to_string(shots) + (shots == 1 ? " shot" : " shots"));
    }
}

// The first unfinished level; rows out of view are dragged into it.
void CampaignPlayer::pickLevelOnMap(engine::Node* map) {
    // The increment stands first so that frames count even while the finger is busy.
    if (++m_MapFrames < kLookFrames || m_Finger.busy()) return;
    const int level = UserData::sharedUserData()->GetUnlockLevel();
    engine::TableView* table = static_cast<RolllLevelLayer*>(map)->getTableView();
    engine::Node* button = Finger::findShownByTag(LevelItemSprite::kButtonTagBase + level, map);
    if (!table || !button) return;
    const engine::Vec2 bottom = table->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
    const engine::Size view = table->getViewSize();
    const engine::Vec2 at = Finger::centreOf(button);
    const engine::Vec2 middle(bottom.x + view.width * 0.5f, bottom.y + view.height * 0.5f);
    // Rows near an edge are moved inward before tapping. With the view's bottom at 100 and a
    // height of 800, the margin is 120: a button at 150 is below 220, so the finger drags up by
    // 240, and one between 220 and 780 is tapped. A distant row takes several drags, its place
    // being measured again after each.
    const float margin = view.height * 0.15f;
    if (at.y < bottom.y + margin) {
        m_Finger.drag(middle, middle + engine::Vec2(0.0f, view.height * 0.3f));
    } else if (at.y > bottom.y + view.height - margin) {
        m_Finger.drag(middle, middle - engine::Vec2(0.0f, view.height * 0.3f));
    } else {
        m_Finger.tap(button);
    }
}

std::string CampaignPlayer::summaryLine() const {
    UserData* user = UserData::sharedUserData();
    const int levels = levelCount();
    int stars = 0;
    // Stars are summed over all levels in the store, so they can include some earned before this
    // run, unlike the win count.
    for (int level = 1; level <= levels; ++level) stars += user->GetLevelStarNum(level);
    return "campaign: reached level " + std::to_string(user->GetUnlockLevel()) + " of " + std::to_string(levels) +
           ", " + std::to_string(m_Won) + " won, " + std::to_string(stars) + " stars, " + std::to_string(m_Attempts) +
           " attempts" + (m_NotSaved.empty() ? "" : ", not saved (" + m_NotSaved + ")");
}
