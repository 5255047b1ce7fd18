/*
 * Follows one play of a level from the first frame its screen runs until a verdict is reached.
 * Each update does one thing, in this order: judge a shown result dialog, give up at the frame
 * cap, close an offer, or let the built-in player act on the board. The attempt stays bound to the
 * first screen it saw, and a finished verdict does not change.
 */
#include "LevelAttempt.h"

#include "board/PastimeScene.h"
#include "data/UiConfig.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "play/FinallyGame.h"
#include "play/PastimeLayer.h"
#include "state/GlobalData.h"
#include "state/UserData.h"

// Gives, for example, "level 12: won, 1 star, score 3400 saved"; a loss shows only its reason.
std::string LevelVerdict::line() const {
    const std::string head = "level " + std::to_string(level) + ": ";
    if (won) {
        return head + "won, " + std::to_string(stars) + (stars == 1 ? " star" : " stars") + ", score " +
               std::to_string(score) + (notSaved.empty() ? " saved" : " not saved (" + notSaved + ")");
    }
    return head + "lost (" + reason + ")";
}

LevelAttempt::LevelAttempt() = default;

LevelAttempt::LevelAttempt(const AutoPlayer::Model& player) : m_Player(player) {}

PastimeLayer* LevelAttempt::runningScreen() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* game = running ? dynamic_cast<PastimeScene*>(running->getChildByTag(PastimeScene::kTag)) : nullptr;
    return game ? dynamic_cast<PastimeLayer*>(game->getGameScreen()) : nullptr;
}

FinallyGame* LevelAttempt::shownResultDialog() {
    PastimeLayer* screen = runningScreen();
    if (!screen) return nullptr;
    // The dialog may hang on the level screen or directly on the scene, so both are searched.
    if (auto* dialog = dynamic_cast<FinallyGame*>(screen->getChildByTag(PastimeLayer::kResultTag))) return dialog;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return dynamic_cast<FinallyGame*>(running->getChildByTag(PastimeLayer::kResultTag));
}

FinallyGame* LevelAttempt::resultDialog() const {
    // Comparing with the running screen keeps a dialog of a later screen from being taken for this
    // attempt's.
    return m_Screen && m_Screen == runningScreen() ? shownResultDialog() : nullptr;
}

void LevelAttempt::reachLevel(int level) {
    // The first run's record is written first, so it does not undo this.
    GlobalData::sharedGlobalData();
    UserData* user = UserData::sharedUserData();
    // Only ever raises the unlocked level; asking for 3 when 5 is open changes nothing.
    if (user->GetUnlockLevel() < level) user->SetUnlockLevel(level, true);
}

void LevelAttempt::update() {
    m_Finger.update();
    if (m_Finished) return;
    PastimeLayer* screen = runningScreen();
    if (!screen) return;
    if (!m_Screen) {
        m_Screen = screen;
        // Taken once at the start, so the verdict keeps its level if the current level changes
        // later.
        m_Verdict.level = UserData::sharedUserData()->currentLevel;
    }
    if (screen != m_Screen) return;
    if (FinallyGame* dialog = shownResultDialog()) {
        judge(dialog);
        return;
    }
    // Counts only frames on this screen without a result. CampaignPlayer::answerResult matches the
    // start of this reason, so the two must change together.
    if (++m_Frames > kFrameCap) {
        m_Verdict.reason = "no end after " + std::to_string(kFrameCap) + " frames";
        m_Finished = true;
        return;
    }
    if (m_Screen->getChildByTag(PastimeLayer::kReviveTag)) {
        declineOffers();
        return;
    }
    m_Player.update(m_Screen->getBoard());
}

// The revive dialog, or the rating dialog in its place (or before the result of a win):
// the player closes it.
void LevelAttempt::declineOffers() {
    engine::Node* dialog = m_Screen->getChildByTag(PastimeLayer::kReviveTag);
    engine::Node* close = Finger::findShown("btn_close", dialog);
    // The same tag also serves the offer before a win's result, so only a close without a win
    // counts as declining a revive.
    if (close && m_Finger.tap(close) && !GlobalData::sharedGlobalData()->getGameWin()) m_DeclinedRevive = true;
}

void LevelAttempt::judge(FinallyGame* dialog) {
    UserData* user = UserData::sharedUserData();
    const int level = m_Verdict.level;
    const int levels = UiConfig::getInstance()->getMaxConfigLevel(nullptr);
    const int stars = user->GetLevelStarNum(level);
    // The last level has no next one to unlock, so reaching the level count is enough there.
    const bool unlockedNext = user->GetUnlockLevel() > level || level >= levels;
    const UserData::LevelSave& save = user->lastLevelSave();
    // The level is compared too, so a failed save of another level is not blamed on this one.
    if (dialog->isWon() && save.level == level && !save.result.saved()) {
        // Whatever the store shows now, it is not on the disk: the attempt's own result.
        int score = 0, shown = 0;
        GlobalData::sharedGlobalData()->getCurrentGainScoreandStar(score, shown);
        m_Verdict.won = shown >= 1;
        m_Verdict.stars = shown;
        m_Verdict.score = score;
        m_Verdict.notSaved = save.result.reason;
        m_Finished = true;
        return;
    }
    // A win needs the dialog, a stored star and the next level unlocked to agree.
    m_Verdict.won = dialog->isWon() && stars >= 1 && unlockedNext;
    m_Verdict.stars = stars;
    if (m_Verdict.won) {
        m_Verdict.score = user->GetLevelScore(level);
    } else {
        int score = 0, shown = 0;
        GlobalData::sharedGlobalData()->getCurrentGainScoreandStar(score, shown);
        m_Verdict.score = score;
        // The first matching reason is kept, so a won dialog that failed the test above is told
        // apart from real losses.
        if (dialog->isWon()) m_Verdict.reason = "a win the store did not keep";
        else if (m_DeclinedRevive) m_Verdict.reason = "revive declined";
        else if (m_Screen->goalMet()) m_Verdict.reason = "goal met without a star";
        else m_Verdict.reason = "out of shots";
    }
    m_Finished = true;
}
