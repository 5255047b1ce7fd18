/*
 * Drives the real game through a fixed series of screens, reporting each one to a callback and
 * collecting the results. Time moves only when the tour steps the director's loop, so every wait
 * is a number of frames at a fixed step, not a stretch of real time. Input is fed in as touches at
 * the centre of named widgets, while dialogs that are costly to reach are created and attached by
 * hand. The front end has to come first, since it starts the scene that the level screens later
 * replace. Screens that fail to appear are recorded as not reached and the tour carries on.
 */
#include "ScreenTour.h"

#include <algorithm>
#include <cfloat>

#include "LevelLaunch.h"
#include "board/PastimeScene.h"
#include "data/UiConfig.h"
#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "frontend/CommentLayer.h"
#include "frontend/GameApplication.h"
#include "frontend/MajorScene.h"
#include "frontend/RewardScreens.h"
#include "frontend/givingLayer.h"
#include "play/BubblesReborn.h"
#include "play/FinallyGame.h"
#include "play/Navigator.h"
#include "play/PastimeLayer.h"
#include "state/GlobalData.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

namespace {

using engine::Director;
using engine::Node;
using engine::Vec2;
using Phase = engine::TouchDispatcher::Phase;

constexpr float kDt = 1.0f / 60.0f;
// Long enough for a dialog's "Add" action and a button's press animation.
constexpr int kSettleFrames = 45;
// The opening scroll of a level and its first loaded bubble.
constexpr int kLevelStartFrames = 300;

// Advances the game by n fixed steps of 1/60 second, so 45 frames are 0.75 seconds of game time
// however long they take to compute.
void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kDt);
}

Node* runningScene() { return Director::getInstance()->getRunningScene(); }

void touch(Phase phase, const Vec2& at) { Director::getInstance()->getTouchDispatcher()->handleTouch(phase, 0, at); }

Vec2 centreOf(const engine::Rect& r) { return Vec2(r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f); }

// A tap in the middle of the named widget under `root`; false when there is none.
bool tapWidget(Node* root, const char* name) {
    // The lookup accepts a null root, so callers can pass the result of a failed screen lookup
    // straight in. A hidden widget counts as absent. The press is held for two frames before the
    // release, and the caller must run further frames for the effect to show.
    engine::ui::Widget* w = root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
    if (!w || !w->isVisibleInTree()) return false;
    const Vec2 at = centreOf(ScreenTour::worldBox(w));
    touch(Phase::Began, at);
    frames(2);
    touch(Phase::Ended, at);
    return true;
}

// Names that are missing or hidden are left out rather than reported, so the result can be shorter
// than the list; a null root gives an empty one.
std::vector<ScreenTour::Box> boxes(Node* root, std::initializer_list<const char*> names) {
    std::vector<ScreenTour::Box> found;
    if (!root) return found;
    for (const char* name : names) {
        engine::ui::Widget* w = engine::ui::Helper::seekWidgetByName(root, name);
        if (w && w->isVisibleInTree()) found.push_back({name, ScreenTour::worldBox(w)});
    }
    return found;
}

// Null when another kind of scene is running. The tour asks again after steps that may change the
// scene instead of trusting an older pointer.
MajorScene* mainScene() {
    Node* scene = runningScene();
    return scene ? dynamic_cast<MajorScene*>(scene->getChildByTag(MajorScene::kTag)) : nullptr;
}

PastimeLayer* gameScreen() {
    Node* scene = runningScene();
    auto* game = scene ? dynamic_cast<PastimeScene*>(scene->getChildByTag(PastimeScene::kTag)) : nullptr;
    return game ? dynamic_cast<PastimeLayer*>(game->getGameScreen()) : nullptr;
}

// Pointers into the previous level must not be used after this call; look the game screen up
// again.
void startLevel(int level) {
    Director::getInstance()->replaceScene(makeLevelScene(level));
    frames(kLevelStartFrames);
}

class Tour {
public:
    explicit Tour(const ScreenTour::Visit& visit) : m_visit(visit) {}

    void stop(const std::string& screen, std::vector<ScreenTour::Box> widgets, bool reached = true) {
        ScreenTour::Stop s;
        s.screen = screen;
        s.widgets = std::move(widgets);
        s.reached = reached;
        // The callback runs while the screen is still up, and before the move below empties s.
        if (m_visit) m_visit(s);
        m_stops.push_back(std::move(s));
    }

    void frontEnd() {
        Director::getInstance()->runWithScene(MajorScene::scene(MajorScene::kPageWelcome));
        // A single frame brings the scene up while the loading picture is still there to capture.
        frames(1);
        stop("loading", {});
        MajorScene* main = mainScene();
        // Waits for the loading picture to go, for at most 120 frames (two seconds of game time),
        // so a load that does not finish cannot hang the tour.
        for (int i = 0; i < 120 && main && main->getChildByTag(MajorScene::kLoadingBackgroundTag); ++i) frames(1);
        frames(kSettleFrames);
        stop("welcome", boxes(runningScene(), {"btn_play", "btn_like", "btn_share", "CheckBox_music", "CheckBox_sound"}),
             main && main->welcomeLayer);

        const bool tapped = tapWidget(runningScene(), "btn_play");
        frames(kSettleFrames);
        main = mainScene();
        // The map counts as reached only if the play button could be tapped and the layer now
        // exists; a map opened some other way would not prove the button works.
        stop("level map", boxes(runningScene(), {"btn_back", "btn_coins", "AtlasLabel_coins", "btn_FreeCoins"}),
             tapped && main && main->levelMapLayer);

        // The gift box names the level the player picked.
        UserData::sharedUserData()->currentLevel = ScreenTour::kPlayLevel;
        if (engine::Layer* box = Navigator::current().giftBox()) {
            runningScene()->addChild(box, givingLayer::kZOrder, givingLayer::kTag);
            frames(kSettleFrames);
            stop("gift box", boxes(box, {"btn_close", "btn_ADplay", "gift_panel", "play_panel"}));
            Navigator::current().closeGiftBox(box);
            frames(kSettleFrames);
        } else {
            stop("gift box", {}, false);
        }

        main = mainScene();
        // Opens the free coins panel through the main scene's own event code instead of a tap; the
        // matching close code below also needs the layer that was opened.
        if (main) main->removeThisNode(MajorScene::kCodeOpenFreeCoins, nullptr);
        frames(kSettleFrames);
        main = mainScene();
        stop("free coins", boxes(main ? main->taskLayer : nullptr, {"btn_free", "btn_offer", "btn_close"}),
             main && main->taskLayer);
        if (main && main->taskLayer) main->removeThisNode(MajorScene::kCodeCloseFreeCoins, main->taskLayer);
        frames(2);
    }

    void game() {
        // The tutorial level comes first for its card; the second level is then used for the aim
        // line, pause, props and every dialog.
        startLevel(ScreenTour::kTutorialLevel);
        PastimeLayer* screen = gameScreen();
        stop("game", boxes(screen, {"main_pause_bt", "main_score", "AtlasLabel_num", "guid_main_pannel_pic"}), screen);

        startLevel(ScreenTour::kPlayLevel);
        screen = gameScreen();
        const engine::ScreenShape& shape = Director::getInstance()->getScreenShape();
        // Both points are given relative to the bottom of the screen shape, so the drag is adapted
        // to each frame size. It runs 130 points left and 120 up.
        const Vec2 from = shape.fromBottom(Vec2(360.0f, 640.0f));
        const Vec2 to = shape.fromBottom(Vec2(230.0f, 760.0f));
        touch(Phase::Began, from);
        frames(2);
        touch(Phase::Moved, to);
        frames(3);
        // The finger is still down here. Releasing before the capture would end the aiming; the
        // release follows, with 180 frames (three seconds) for the shot to play out.
        stop("aim line", boxes(screen, {"main_pause_bt", "main_score", "AtlasLabel_num"}), screen);
        touch(Phase::Ended, to);
        frames(180);

        screen = gameScreen();
        const bool paused = tapWidget(screen, "main_pause_bt");
        frames(kSettleFrames);
        stop("pause", boxes(screen, {"btn_resume", "btn_restart", "btn_menu", "CheckBox_music", "CheckBox_sound"}),
             paused);
        tapWidget(screen, "btn_resume");
        frames(kSettleFrames);

        // The buy button shows once the first booster is used up.
        if (screen) {
            // The count is changed in the shared data, so the screen has to be refreshed before
            // the tap can find the button in its new state.
            GlobalData::sharedGlobalData()->SetXXSkillNum(UiConfig::getInstance()->mainSkill.first, 0);
            screen->refreshShow();
            frames(2);
        }
        const bool props = tapWidget(screen, "main_skill1_bt");
        frames(kSettleFrames);
        stop("props", boxes(screen, {"item_btn_close", "btn_buy_1", "btn_buy_3", "btn_buy_9", "btn_coins"}), props);
        tapWidget(screen, "item_btn_close");
        frames(kSettleFrames);

        dialog("revive", [] { return BubblesReborn::create(); }, PastimeLayer::kReviveTag,
               {"reborn_btn_buy", "btn_free", "btn_close"});
        // Victory and fail use the same dialog class. The win flag, score and stars must be set
        // before it is created, because they are the only difference between the two calls' input.
        GlobalData::sharedGlobalData()->setGameWin(true);
        GlobalData::sharedGlobalData()->setCurrentGainScoreandStar(4200, 3);
        dialog("victory", [] { return FinallyGame::create(); }, PastimeLayer::kResultTag, {"btn_continue", "btn_menu", "btn_restart"},
               90);
        GlobalData::sharedGlobalData()->setGameWin(false);
        GlobalData::sharedGlobalData()->setCurrentGainScoreandStar(1300, 0);
        dialog("fail", [] { return FinallyGame::create(); }, PastimeLayer::kResultTag, {"btn_restart", "btn_menu"});
        dialog("rating", [] { return CommentLayer::create(); }, CommentLayer::kTag, {"btn_rate", "btn_close"});
    }

    // Moves the list out and leaves the tour without it, so call this once, at the end.
    std::vector<ScreenTour::Stop> stops() { return std::move(m_stops); }

private:
    // Opens a dialog over the game screen as the end of a level would, shows it, closes it.
    void dialog(const char* screen, const std::function<engine::Layer*()>& make, int tag,
                std::initializer_list<const char*> names, int settle = kSettleFrames) {
        // The result dialog silences the music until one of its buttons is pressed; the tour
        // closes it without one, so it puts the switch back itself.
        const bool music = SoundControl::sharedSoundControl()->GetIsSoundOn();
        // The dialog is made only when there is a game screen to hold it; without either one, the
        // stop is recorded as not reached.
        PastimeLayer* game = gameScreen();
        engine::Layer* layer = game ? make() : nullptr;
        if (!game || !layer) {
            stop(screen, {}, false);
            return;
        }
        game->addChild(layer, PastimeLayer::kResultZ, tag);
        frames(settle);
        stop(screen, boxes(layer, names));
        // Looked up again by tag, because the dialog may have removed itself while the frames ran.
        if (Node* open = game->getChildByTag(tag)) open->removeFromParentAndCleanup(true);
        SoundControl::sharedSoundControl()->SetIsSoundOn(music);
        frames(2);
    }

    ScreenTour::Visit m_visit;
    std::vector<ScreenTour::Stop> m_stops;
};

}  // namespace

// Listed in the order the tour visits them. Nothing ties this list to the names passed to stop()
// and dialog(), so change both together.
const std::vector<std::string>& ScreenTour::screenNames() {
    static const std::vector<std::string> names = {"loading", "welcome", "level map", "gift box", "free coins",
                                                    "game",    "aim line", "pause",   "props",    "revive",
                                                    "victory", "fail",    "rating"};
    return names;
}

engine::Rect ScreenTour::worldBox(const Node* node) {
    const engine::Size size = node->getContentSize();
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    // All four corners are converted because rotation or a negative scale can make any of them the
    // outermost. The result is the upright box around them.
    for (const Vec2& corner : {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)}) {
        const Vec2 p = node->convertToWorldSpace(corner);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

std::vector<ScreenTour::Stop> ScreenTour::run(const engine::Size& frame, const Visit& visit) {
    Director* director = Director::getInstance();
    // Ends whatever ran before, with one zero-length pass of the loop after end(). The same pair
    // closes the tour, so run() can be called again for the next size. The frame size must be set
    // before the design resolution is applied to it.
    director->end();
    director->mainLoop(0.0f);
    director->setFrameSize(frame);
    GameApplication::applyDesignResolution();
    RewardScreens::install();
    // Levels above the tour's are open, so the map and the gift box show what a player sees.
    UserData* user = UserData::sharedUserData();
    // Only ever raises the unlocked level; a store that is already further on keeps its progress.
    if (user->GetUnlockLevel() < kPlayLevel) user->SetUnlockLevel(kPlayLevel);
    user->currentLevel = kPlayLevel;
    Tour tour(visit);
    tour.frontEnd();
    tour.game();
    director->end();
    director->mainLoop(0.0f);
    return tour.stops();
}
