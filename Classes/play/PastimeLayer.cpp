/*
 * Runs the screen of one level: it lays the panel, boosters, labels and combo effects over the
 * board layer and decides when the level is won, lost or given a revive. init builds in a fixed
 * order, and update then repaints the panel from the member counters on each frame. A goal bubble
 * moves three counters: sign_gain_goal at its removal, _gain_goalnum when its item takes off, and
 * gain_goalnum when the item lands or, for tiles, when the cells are recounted. gameOver and
 * addGainGoalNumber read them to start the ending; notifications from the dialogs then lead out of
 * the level.
 */
#include "play/PastimeLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/MapLayer.h"
#include "board/Papaw.h"
#include "board/PapawDown.h"
#include "board/PastimeScene.h"
#include "board/RemoveLogicHooks.h"
#include "board/spotContainer.h"
#include "data/DownPapawData.h"
#include "data/GuankaData.h"
#include "data/PapawData.h"
#include "engine/base/Random48.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutPictures.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/render/LabelTTF.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TouchGroup.h"
#include "play/BubblesReborn.h"
#include "play/FinallyGame.h"
#include "play/GuidUi.h"
#include "play/LullGame.h"
#include "play/Navigator.h"
#include "play/PropLayer.h"
#include "platform/MobClickCpp.h"
#include "platform/OpJni.h"
#include "state/GlobalData.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

using engine::Vec2;
using engine::ui::Helper;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

// The values level_type takes from the level data. They decide which table names the flying item,
// which removed bubbles count, and whether gain_goalnum is added to (kinds, gems) or recounted
// from the cells (tiles).
constexpr int kGoalTiles = 0;
constexpr int kGoalKind = 1;
constexpr int kGoalGems = 2;
constexpr BubbleCategory kGemCategory = BubbleCategory::Gem;
constexpr float kPressShrink = 0.8f;
constexpr float kPressTime = 0.03f;
constexpr int kReviveShots = 3;
constexpr int kRevivePrice = 10;
constexpr float kLateReviveDelay = 1.0f;
constexpr int kLevelsWithoutGift = 5;
// The same key init resets to 0 through a literal. The two spellings must stay equal, or the
// revive offer of one run would still count as used in the next.
constexpr const char* kReviveCountKey = "GAME_RESURRECTION";
constexpr const char* kHaveRateKey = "HAVE_RATE";
constexpr const char* kRateLevelKey = "HAVE_RATE_LEVEL";
// Applies while the store holds no value under kRateLevelKey: the rating dialog then comes up on
// wins from level 6 on, since gameOver compares with "greater than".
constexpr int kRateLevelDefault = 5;

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }
UiConfig* config() { return UiConfig::getInstance(); }
void playEffect(const char* name) { SoundControl::sharedSoundControl()->playEffect(name); }
int currentLevel() { return UserData::sharedUserData()->currentLevel; }

// The pattern takes the number first and the suffix second; a pattern with no "%s", such as
// "LV.%d", just ignores the suffix. The text is cut at 63 characters by the buffer.
std::string format(const char* pattern, int n, const std::string& suffix) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n, suffix.c_str());
    return text;
}

// Null both when no widget has the name and when the widget is of another type, so findWidgets
// catches a layout whose widget changed its type as well as one that lost it.
template <typename T>
T* seek(engine::Node* root, const char* name) {
    return dynamic_cast<T*>(Helper::seekWidgetByName(root, name));
}

engine::BezierConfig bezier(const Vec2& c1, const Vec2& c2, const Vec2& end) {
    engine::BezierConfig config;
    config.controlPoint_1 = c1;
    config.controlPoint_2 = c2;
    config.endPosition = end;
    return config;
}

}  // namespace

// Hands the scene a factory instead of a finished layer: the layer needs the level, the scene and
// the physics world as arguments, and the world is moved on so that it has one owner at a time.
engine::Scene* PastimeLayer::levelScene() {
    return PastimeScene::scene([](int level, PastimeScene* scene, std::unique_ptr<b2World> world) -> engine::Layer* {
        return PastimeLayer::create(level, scene, std::move(world));
    });
}

PastimeLayer* PastimeLayer::create(int level, PastimeScene* scene, std::unique_ptr<b2World> world) {
    return engine::createWithInit<PastimeLayer>(level, scene, std::move(world));
}

PastimeLayer::PastimeLayer() { GlobalData::sharedGlobalData()->setfreeFuhuo(false); }

// Fails when the base layer, the board or the layout cannot be made. The pictures are decoded
// before the board is built, and the board must exist before initUi, which asks it where the shots
// label goes. The raw m_World pointer has to be taken before the world is moved into the board.
bool PastimeLayer::init(int level, PastimeScene* scene, std::unique_ptr<b2World> world) {
    // The level's start is reported by its screen, so the board stays clear of the platform.
    umeng::MobClickCpp::startLevel(std::to_string(level).c_str());
    OpJni::onEvent("into_level", "level_id", level);
    // The board owns the world from here, so a screen that fails below deletes it once.
    m_World = world.get();
    m_Scene = scene;
    if (!Layer::init()) return false;
    preloadPictures(level);
    m_Board = MapLayer::create(level, scene, std::move(world));
    if (!m_Board) return false;
    m_Board->setHost(this);
    addChild(m_Board);
    setTag(kTag);
    setIsExistsFreeGetBubbles(false);
    // Gives this run of the level its one revive offer; setAddBubblePannelVisible raises the count
    // and goes straight to the result once it is no longer 0.
    engine::UserDefault::getInstance()->setIntegerForKey("GAME_RESURRECTION", 0);
    if (!initUi()) return false;
    FinallyGame::preloadPictures();
    Navigator::current().preloadEndScreens();
    refreshShow();
    return true;
}

// ---- Building the screen

bool PastimeLayer::initUi() {
    m_Ui = engine::ui::TouchGroup::create();
    Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayoutPath);
    if (!root) return false;
    m_Ui->addWidget(root);
    // The top panel keeps to the top edge and the booster row to the bottom, in the column.
    engine::Director::getInstance()->getScreenShape().pinChildrenToEdges(root);
    addChild(m_Ui, kUiZ);
    // Everything below relies on this check: the later steps and refreshShow use the required
    // widgets without testing them for null.
    if (!findWidgets()) return false;
    wireButtons();
    createStarArms();
    createShotsLabel();
    showLevelNumber();
    // The price is an optional widget and may be either kind of text, so both casts are tried and
    // the one that matches writes it.
    if (m_Add5Price) {
        const std::string price = intToString(config()->add5Gold);
        if (auto* text = dynamic_cast<engine::ui::Text*>(m_Add5Price)) text->setText(price);
        if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(m_Add5Price)) atlas->setStringValue(price);
    }
    replaceComboBoneWithLabel();
    // Has to come before refreshShow, which reads the booster ids, the goal picture and the shot
    // count that are filled in here.
    getUiParam();
    initAcceptObserMsg();
    refreshShow();
    return true;
}

// Looks up the widgets by their layout names into parallel arrays, where index 0 to 2 is the same
// star or booster throughout. The add-five price and the level label may be missing and are tested
// where they are used; the absence of any other widget fails the screen.
bool PastimeLayer::findWidgets() {
    const char* const starMarks[3] = {"main_star1_2", "main_star2_2", "main_star3_2"};
    const char* const holders[3] = {"main_star1_1", "main_star2_1", "main_star3_1"};
    const char* const pictures[3] = {"main_skill1_pic", "main_skill2_pic", "main_skill3_pic"};
    const char* const numPictures[3] = {"main_skill1num_pic", "main_skill2num_pic", "main_skill3num_pic"};
    const char* const nums[3] = {"main_skill1_num", "main_skill2_num", "main_skill3_num"};
    const char* const buttons[3] = {"main_skill1_bt", "main_skill2_bt", "main_skill3_bt"};
    m_ProgressBar = seek<engine::ui::LoadingBar>(m_Ui, "main_progress_bar");
    m_GoalPic = seek<engine::ui::ImageView>(m_Ui, "main_goal_pic");
    m_GoalPanel = seek<Widget>(m_Ui, "main_goal");
    m_ScoreLabel = seek<engine::ui::TextAtlas>(m_Ui, "main_score");
    m_GoalLabel = seek<engine::ui::TextAtlas>(m_Ui, "AtlasLabel_num");
    m_PauseButton = seek<engine::ui::Button>(m_Ui, "main_pause_bt");
    m_Image40 = seek<Widget>(m_Ui, "Image_40");
    m_Add5Price = seek<Widget>(m_Ui, "add5_cornnumber");
    m_LevelLabel = seek<engine::ui::Text>(m_Ui, "main_level_l");
    bool found = m_ProgressBar && m_GoalPic && m_GoalPanel && m_ScoreLabel && m_GoalLabel && m_PauseButton && m_Image40;
    for (int i = 0; i < 3; ++i) {
        m_StarMarks[i] = seek<Widget>(m_Ui, starMarks[i]);
        m_StarHolders[i] = seek<Widget>(m_Ui, holders[i]);
        m_SkillPics[i] = seek<engine::ui::ImageView>(m_Ui, pictures[i]);
        m_SkillNumPics[i] = seek<Widget>(m_Ui, numPictures[i]);
        m_SkillNums[i] = seek<engine::ui::TextAtlas>(m_Ui, nums[i]);
        m_SkillButtons[i] = seek<engine::ui::Button>(m_Ui, buttons[i]);
        found = found && m_StarMarks[i] && m_StarHolders[i] && m_SkillPics[i] && m_SkillNumPics[i] && m_SkillNums[i] &&
                m_SkillButtons[i];
    }
    if (!found) engine::logLine("PLAY", "[%s] a required widget is missing", kLayoutPath);
    return found;
}

// One listener serves the three booster pictures and another the buy and pause buttons; the tag
// set here is how the callback tells which was pressed. The tags must therefore match the ones
// mainUseSkillCallback and mainBtCallback compare with.
void PastimeLayer::wireButtons() {
    auto onPicture = [this](engine::Ref* sender, TouchEventType type) { mainUseSkillCallback(sender, type); };
    auto onButton = [this](engine::Ref* sender, TouchEventType type) { mainBtCallback(sender, type); };
    for (int i = 0; i < 3; ++i) {
        m_SkillPics[i]->setTag(kSkillPictureTags[i]);
        m_SkillPics[i]->setTouchEnabled(true);
        m_SkillPics[i]->addTouchEventListener(onPicture);
        m_SkillButtons[i]->setTag(kBuySkillTags[i]);
        m_SkillButtons[i]->addTouchEventListener(onButton);
    }
    m_PauseButton->setTag(kPauseButtonTag);
    m_PauseButton->addTouchEventListener(onButton);
}

// Makes the three goal stars ahead, hidden at their start points, so that reaching a score only
// has to start a flight. A star whose armature cannot be made stays null, and startStar then marks
// it as shown without a flight.
void PastimeLayer::createStarArms() {
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kGoalStarFile);
    for (int k = 1; k <= 3; ++k) {
        m_StarMarks[k - 1]->setVisible(false);
        engine::Armature* star = engine::Armature::create("fx_GoalStar");
        star_arm[k - 1] = star;
        if (!star) continue;
        // The star is a child of its holder, so this is a position relative to the holder, and the
        // flight ends at (0, 0), on the holder itself.
        star->setPosition(getStarPosition(k));
        star->setVisible(false);
        m_StarHolders[k - 1]->addChild(star);
    }
}

void PastimeLayer::createShotsLabel() {
    const UiConfig* ui = config();
    // The text is a placeholder until refreshShow writes the real count. The label may stay null,
    // which the code that writes to it tests for.
    m_ShotsLabel = engine::LabelAtlas::create("0 ", ui->laveAtlas, ui->laveWidth, ui->laveHeight, '0');
    if (!m_ShotsLabel) return;
    m_ShotsLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_ShotsLabel->setScale(ui->laveScale);
    // On the screen above the board's falling bubbles and the score pop-ups: nothing covers
    // the shots left.
    m_ShotsLabel->setPosition(m_Board->getPosition() + m_Board->getReadyPos(10));
    addChild(m_ShotsLabel, kShotsZ);
}

void PastimeLayer::showLevelNumber() {
    if (!m_LevelLabel) return;
    const UiConfig* ui = config();
    m_LevelLabel->setFontName(ui->levelLabelFont);
    m_LevelLabel->setFontSize(static_cast<float>(ui->levelLabelFontSize));
    m_LevelLabel->setColor(engine::Color3B(ui->levelLabelColor.r, ui->levelLabelColor.g, ui->levelLabelColor.b));
    m_LevelLabel->setText(format("LV.%d", currentLevel(), ""));
}

// Copies what the screen needs from the configuration and the level data into members, so that the
// per-frame code and the goal code work from those alone.
void PastimeLayer::getUiParam() {
    const UiConfig* ui = config();
    const int ids[3] = {ui->mainSkill.first, ui->mainSkill.second, ui->mainSkill.three};
    const float scales[3] = {ui->mainSkill.fscal, ui->mainSkill.sscal, ui->mainSkill.tscal};
    for (int i = 0; i < 3; ++i) {
        skill_id[i] = ids[i];
        if (i < static_cast<int>(ui->skillItems.size())) m_SkillPics[i]->loadTexture(ui->skillItems[i].param[0].picpath);
        m_SkillPics[i]->setScale(scales[i]);
    }
    const GuankaData* level = GuankaData::getInstance();
    // The first row with the level's goal key wins. With no matching row the goal members keep the
    // values they had.
    for (const GOALMAP& map : ui->goalMaps) {
        if (map.key != level->goalKey) continue;
        goal_pic = map.picpath;
        goal_pic_scale = map.scal;
        goal_arm_scale = map.armscal;
        goal_delay = map.delay;
        goal_static = map.staticName;
        goal_fly = map.fly;
        goal_collect = map.collect;
        goal_remove = map.remove;
        break;
    }
    level_type = level->levelType;
    // Tiles and bubbles have separate tables, so the level type picks where the flying item's name
    // comes from. If the name stays empty, showRemoveBubble sends nothing to the panel.
    if (level_type == kGoalTiles) goal_arm_name = DownPapawData::SharedDownDate()->GetDownDateByKey(level->goalKey).armature;
    if (level_type == kGoalKind || level_type == kGoalGems)
        goal_arm_name = PapawData::SharedBubbleDate()->GetBubbleDateByKey(level->goalKey).armature;
    goal_num = level->goalNumber;
    star1_score = level->star1;
    star2_score = level->star2;
    star3_score = level->star3;
    // The gift is this game's: the next game of the run starts without it.
    GlobalData* global = GlobalData::sharedGlobalData();
    ball_number = level->ballNumber + global->getGiftBubbleNum();
    global->setGiftBubbleNum(0);
}

// Maps the dialogs' messages to the ways on: both menu messages and "result_continue_msg" leave
// for the map, both replay messages restart, and "result_next_msg" moves up a level. The lambdas
// capture this, so onExit must remove them before the screen goes away.
void PastimeLayer::initAcceptObserMsg() {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, "buy_xn_nnn_msg", [this](engine::Ref* o) { redisplayMainUi(o); });
    centre->addObserver(this, "pause_replay_msg", [this](engine::Ref* o) { replayGameMainUi(o); });
    centre->addObserver(this, "pause_menu_msg", [this](engine::Ref* o) { gotoLevelScrollLayer(o); });
    centre->addObserver(this, "result_menu_msg", [this](engine::Ref* o) { gotoLevelScrollLayer(o); });
    centre->addObserver(this, "result_continue_msg", [this](engine::Ref* o) { gotoLevelScrollLayer(o); });
    centre->addObserver(this, "result_replay_msg", [this](engine::Ref* o) { replayGameMainUi(o); });
    centre->addObserver(this, "result_next_msg", [this](engine::Ref* o) { goToNextLevel(o); });
}

void PastimeLayer::redisplayMainUi(engine::Ref*) {
    // The booster dialog is forgotten here because keyPressed treats a set pointer as a dialog
    // still covering the board. The refresh then shows the counts after a purchase.
    m_PropDialog = nullptr;
    refreshShow();
}

namespace {
// Shared by picturesFor, which lists the pictures of these layouts, and preloadPictures, which
// also renders their texts ahead. The result dialog is not in the list because
// FinallyGame::pictures supplies its own.
constexpr const char* kDialogsOverTheBoard[] = {BubblesReborn::kLayoutPath, LullGame::kLayoutPath, PropLayer::kLayoutPath};
}

// Joins the picture lists of the board, the panel, the dialogs and the configured effects, without
// removing repeats. The tutorial's pictures are added only for a level that has a guide. A new
// picture shown during play has to be added here, or it is decoded in the middle of a frame.
std::vector<std::string> PastimeLayer::picturesFor(int level) {
    // The combo animations are registered by the screen as it builds; registering is idempotent.
    for (const COMBOARM& arm : config()->comboArms) engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(arm.armpath);
    std::vector<std::string> paths = MapLayer::pictures();
    auto add = [&paths](const std::vector<std::string>& more) { paths.insert(paths.end(), more.begin(), more.end()); };
    add(engine::ui::LayoutPictures::ofAsset(kLayoutPath));
    add(FinallyGame::pictures());
    for (const char* layout : kDialogsOverTheBoard) add(engine::ui::LayoutPictures::ofAsset(layout));
    paths.push_back(config()->laveAtlas);
    for (const SKILLITEMS& item : config()->skillItems) {
        for (const SKILLIT& booster : item.param) paths.push_back(booster.picpath);
    }
    for (const COMBOFONT& font : config()->comboFonts) paths.push_back(font.picpath);
    for (const SCOREPARAM& style : config()->scoreParams) paths.push_back(style.atlaspng);
    for (const SCOREPARAM& style : config()->bigScoreParams) paths.push_back(style.atlaspng);
    for (const GOALMAP& goal : config()->goalMaps) paths.push_back(goal.picpath);
    if (config()->getHaveGuid(level)) add(GuidUi::pictures());
    return paths;
}

// A picture decoded on its first use in play (a kind's first shot, the first shards of a
// colour, the jars at the end of the opening, a dialog) would cost its frame a millisecond
// or more: everything the level can show is decoded while the screen loads, unless the
// transition screen did it already.
void PastimeLayer::preloadPictures(int level) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const std::string& path : picturesFor(level)) cache->preload(path);
    for (const char* layout : kDialogsOverTheBoard) engine::ui::LayoutPictures::prerenderTexts(layout);
}

// ---- Frame, exit, input

void PastimeLayer::update(float dt) {
    // The board moves first, so the refresh below shows the counters as they stand after this
    // frame's step. all_inited makes the opening's end fire once, although isOpeningDone is asked
    // until then on each frame.
    m_Board->update(dt);
    if (!all_inited && m_Board->isOpeningDone()) {
        allInited();
        all_inited = true;
    }
    refreshShow();
    hideTutorialHandWhileAiming();
}

// The tutorial's hand would sit on the line the player draws: it waits while they aim.
void PastimeLayer::hideTutorialHandWhileAiming() {
    // The guide is looked up by its tag each frame instead of being kept as a pointer, so nothing
    // dangles once the overlay has removed itself.
    auto* guide = dynamic_cast<GuidUi*>(getChildByTag(kGuideTag));
    engine::Armature* hand = guide ? guide->getFinger() : nullptr;
    if (!hand) return;
    const bool aiming = m_Board->m_AimLine && m_Board->m_AimLine->getDrawing();
    // The two are equal exactly when the hand is wrong: visible while aiming, or hidden while not.
    // Visibility is thus written only on a change.
    if (hand->isVisible() == aiming) hand->setVisible(!aiming);
}

// The guide waits for the opening to finish, so it does not cover bubbles that are still coming
// in.
void PastimeLayer::allInited() {
    if (!config()->getHaveGuid(currentLevel())) return;
    if (GuidUi* guide = GuidUi::create()) addChild(guide, kGuideZ, kGuideTag);
}

void PastimeLayer::onExit() {
    // The observers go first: their lambdas hold this screen, and a message posted after it left
    // would call into it.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    engine::ui::GUIReader::getInstance()->purge();
    // Empties the cache that preloadPictures filled for this level; a screen that follows loads
    // its own pictures again.
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    Layer::onExit();
}

bool PastimeLayer::ccTouchBegan(engine::Touch* touch, engine::Event* event) {
    return m_Board->ccTouchBegan(touch, event);
}

void PastimeLayer::ccTouchMoved(engine::Touch* touch, engine::Event* event) { m_Board->ccTouchMoved(touch, event); }

void PastimeLayer::ccTouchEnded(engine::Touch* touch, engine::Event* event) { m_Board->ccTouchEnded(touch, event); }

void PastimeLayer::ccTouchCancelled(engine::Touch* touch, engine::Event* event) {
    m_Board->ccTouchCancelled(touch, event);
}

bool PastimeLayer::keyPressed(engine::KeypadKey key) {
    // The result dialog may be a child of this screen or of the running scene, so both are asked.
    // kReviveTag stands for the rating dialog as well, since showEndDialog puts either one under
    // it.
    engine::Node* running = engine::Director::getInstance()->getRunningScene();
    const bool covered = getChildByTag(kResultTag) || (running && running->getChildByTag(kResultTag)) ||
                         getChildByTag(kReviveTag) || tutorialPending() || m_EndingLock || m_PauseDialog ||
                         m_PropDialog;
    // Taken either way: nothing below the game screen plays.
    if (!covered) m_Board->keyPressed(key);
    return true;
}

// Ignored under the same covers as a key press, except that an open booster dialog does not block
// it: that dialog is closed and its pointer cleared, and the pause dialog opens in the same press.
void PastimeLayer::keyBackClicked() {
    engine::Node* running = engine::Director::getInstance()->getRunningScene();
    if (getChildByTag(kResultTag) || (running && running->getChildByTag(kResultTag))) return;
    if (getChildByTag(kReviveTag) || tutorialPending() || m_EndingLock || m_PauseDialog) return;
    if (m_PropDialog) {
        m_PropDialog->removeFromParent();
        m_PropDialog = nullptr;
    }
    openPauseDialog();
}

// True from the start of a level with a guide until the player's data says the guide has ended.
// Pause, back and keys are held off for that time.
bool PastimeLayer::tutorialPending() const {
    return config()->getHaveGuid(currentLevel()) && !UserData::sharedUserData()->getIsYingdaoEnd();
}

// The dialog gets this screen so that it can report its closing through pauseDialogClosed. Until
// then m_PauseDialog keeps keys from the board and stops the back key from opening a second
// dialog.
void PastimeLayer::openPauseDialog() {
    LullGame* dialog = LullGame::create();
    if (!dialog) return;
    dialog->setGameLayer(this);
    m_PauseDialog = dialog;
    addChild(dialog, kPauseDialogZ);
}

void PastimeLayer::showResultDialog() { toWinlayer(); }

// ---- End of the level

void PastimeLayer::gameOver() {
    // _gain_goalnum counts items at take-off, so it can reach the goal while game_win, set on
    // arrival, is still false. use_complate lets this branch run once; the next call goes on to
    // the decision below.
    if (!game_win && _gain_goalnum >= goal_num && !use_complate) {
        // The goal items are still flying to the counter: finish the level first; the
        // bonus throw decides again when it ends.
        use_complate = true;
        m_EndingLock = true;
        if (RemoveLogicHooks* rules = m_Board->getRemoveLogic()) rules->completiong();
        return;
    }
    // The decision is made once, however often the board reports the end. Whatever gives new shots
    // (add3Bubble, the add-five button, GameResurrection) clears the flag so that the level can
    // end again.
    if (used_gameover) return;
    used_gameover = true;
    GlobalData* global = GlobalData::sharedGlobalData();
    const int stars = getStarNum();
    global->setCurrentGainScoreandStar(game_score, stars);
    // A met goal alone is not a win: it takes at least one star. With a first threshold of 1000, a
    // score of 900 gives 0 stars, so nothing is saved and the level is reported as lost. The
    // result is saved before any dialog opens, because saveData also keeps the former best that
    // toWinlayer passes on.
    if (goalMet()) {
        if (stars >= 1) saveData(stars);
        global->setGameWin(stars >= 1);
        // Above the stored level the rating dialog takes the place of the result. When the
        // navigator returns none, the result opens directly.
        const int rateLevel = engine::UserDefault::getInstance()->getIntegerForKey(kRateLevelKey, kRateLevelDefault);
        engine::Layer* rating = currentLevel() > rateLevel ? Navigator::current().ratingDialog() : nullptr;
        if (rating) showEndDialog(rating, kReviveTag);
        else toWinlayer();
        return;
    }
    if (ball_number > 0) return;
    global->setGameWin(false);
    // Some items are signed for but have not landed. The flag makes addGainGoalNumber ask for the
    // revive offer again when the landed count catches up with the launched one.
    if (sign_gain_goal != gain_goalnum) used_gameover_but_goalarm_fly = true;
    setAddBubblePannelVisible(true);
}

// Tiles also count when a fall uncovers them, which only the counter the player sees
// (gain_goalnum) follows; reaching it started the win sequence, so it decides too.
bool PastimeLayer::goalMet() const {
    if (level_type == kGoalTiles && gain_goalnum >= goal_num) return true;
    // Either the items launched or the items signed for at removal are enough, so the verdict does
    // not wait for the last flight to land.
    return _gain_goalnum >= goal_num || sign_gain_goal >= goal_num;
}

void PastimeLayer::saveData(int stars) {
    // Must be read before the save below, which may replace it; the result dialog compares the new
    // score with it to tell a new best.
    m_BestBefore = UserData::sharedUserData()->GetLevelScore(currentLevel());
    UserData::sharedUserData()->saveLevelResult(currentLevel(), game_score, stars,
                                                config()->getMaxConfigLevel(nullptr));
}

// Decides whether the rating dialog takes the place of the revive offer. Players who have rated
// and levels 1 to 3 are never asked; without a video ready the others always are. With a video, r
// (0 to 2^31 - 1) is scaled to 0 to 99 and the top tenth is asked: 2000000000 gives 93 and asks,
// 1000000000 gives 46 and does not.
bool PastimeLayer::offersRatingFirst(long r, bool video, bool rated, int level) {
    if (rated || level <= 3) return false;
    if (!video) return true;
    const int p = static_cast<int>(static_cast<double>(r) / 2147483648.0 * 100.0);
    return p >= 90;
}

void PastimeLayer::setAddBubblePannelVisible(bool show) {
    // A result dialog may also sit on the running scene (the revive dialog's close puts it
    // there); a second one must not open over it.
    engine::Node* running = engine::Director::getInstance()->getRunningScene();
    if (getChildByTag(kResultTag) || getChildByTag(kReviveTag) || (running && running->getChildByTag(kResultTag)))
        return;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const int offers = store->getIntegerForKey(kReviveCountKey, 0);
    // The one offer of this run is spent, so a further end of the level goes straight to the
    // result.
    if (offers != 0) {
        if (show) toWinlayer();
        return;
    }
    if (!show) return;
    // Counted before the dialog is made, so the offer is used up even if the player declines it.
    // used_gameover is cleared next, because after a revive gameOver has to decide afresh.
    store->setIntegerForKey(kReviveCountKey, offers + 1);
    used_gameover = false;
    const long r = engine::Random48::shared().next31();
    const bool video = OpJni::callIsVideoReady();
    const bool rated = store->getBoolForKey(kHaveRateKey, false);
    engine::Layer* dialog = offersRatingFirst(r, video, rated, currentLevel()) ? Navigator::current().ratingDialog()
                                                                               : nullptr;
    // The revive dialog is the fallback when the rating dialog is not chosen or cannot be made.
    if (!dialog) dialog = BubblesReborn::create();
    // Without an offer the level still has to end.
    if (dialog) showEndDialog(dialog, kReviveTag);
    else toWinlayer();
}

void PastimeLayer::showEndDialog(engine::Layer* dialog, int tag) { addChild(dialog, kResultZ, tag); }

// Adds three shots, and takes ten gold unless they are free; the gold is not checked here. The
// shots must be added before initReadyBubble loads the launcher again.
void PastimeLayer::add3Bubble(bool free) {
    ball_number += kReviveShots;
    if (!free) {
        GlobalData* global = GlobalData::sharedGlobalData();
        global->AddUserGold(-static_cast<long long>(kRevivePrice));
    }
    // Spends nothing: called with 0 it repaints the counter, with the side effects of a shot
    // (armed flags cleared, notification posted, shot sound).
    reduceBubble(0);
    m_Board->initReadyBubble();
    used_gameover = false;
}

void PastimeLayer::add3Bubble1() { add3Bubble(true); }

void PastimeLayer::GameResurrection(engine::Ref*) {
    // Holds a reference to the screen until the function returns, so removing the dialog cannot
    // destroy it while the lines below still use it.
    engine::RefGuard<PastimeLayer> keep(this);
    removeChildByTag(kReviveTag, true);
    // Once the field has been dropped for a met goal no shot can be fired any more: three
    // shots would leave the player on a frozen board, so the result opens instead.
    if (endOfLevelState()) {
        toWinlayer();
        return;
    }
    playEffect("buy");
    add3Bubble1();
    used_gameover = false;
}

// The comparison keeps a dialog that closes late from clearing the pointer to a newer one.
void PastimeLayer::pauseDialogClosed(const engine::Layer* dialog) {
    if (m_PauseDialog == dialog) m_PauseDialog = nullptr;
}

// Puts the revive off by one second instead of running it inside the caller.
void PastimeLayer::lateGameResurrection() {
    scheduleOnce([this](float) { GameResurrection(nullptr); }, kLateReviveDelay, "GameResurrection");
}

void PastimeLayer::toWinlayer() {
    FinallyGame* dialog = FinallyGame::create();
    if (!dialog) return;
    // m_BestBefore is what saveData read before storing this score. Asking the store now would
    // already give the new best, and "New best!" could not be told.
    dialog->showBest(currentLevel(), m_BestBefore);
    showEndDialog(dialog, kResultTag);
}

void PastimeLayer::refreshGold() {
    // The rating dialog can sit under the same tag, so the cast makes sure that only a revive
    // dialog is refreshed.
    if (auto* dialog = dynamic_cast<BubblesReborn*>(getChildByTag(kReviveTag))) dialog->shuaxin();
}

void PastimeLayer::leaveThroughTransition() {
    engine::Scene* scene = Navigator::current().transitionScene();
    // Without a scene the level stays on screen and the log says why.
    if (!scene) {
        engine::logLine("PLAY", "no transition screen to leave the level through");
        return;
    }
    engine::Director::getInstance()->replaceScene(scene);
}

void PastimeLayer::gotoLevelScrollLayer(engine::Ref*) {
    GlobalData::sharedGlobalData()->setGiftOrGame(true);
    leaveThroughTransition();
}

void PastimeLayer::replayGameMainUi(engine::Ref*) {
    // Levels 1 to 5 clear both gift flags and levels from 6 on set both. They must be written
    // before the transition, since the scene is replaced from there.
    const bool throughMap = currentLevel() > kLevelsWithoutGift;
    GlobalData::sharedGlobalData()->setGiftShow(throughMap);
    GlobalData::sharedGlobalData()->setGiftOrGame(throughMap);
    leaveThroughTransition();
}

// Raises the current level, but not past the highest configured one, and replays with it. If the
// new level lies beyond levelCount, the map opens instead: with a levelCount of 100 and a maximum
// of 120, going on from level 100 makes it 101 and shows the map.
void PastimeLayer::goToNextLevel(engine::Ref*) {
    UserData* user = UserData::sharedUserData();
    if (user->currentLevel < config()->getMaxConfigLevel(nullptr)) user->currentLevel += 1;
    if (config()->levelCount >= user->currentLevel) {
        replayGameMainUi(nullptr);
        return;
    }
    engine::Scene* map = Navigator::current().levelMapScene();
    if (!map) {
        engine::logLine("PLAY", "no level map to go on to");
        return;
    }
    engine::Director::getInstance()->replaceScene(map);
}

engine::Size PastimeLayer::getUpPannelSize() { return m_GoalPanel ? m_GoalPanel->getSize() : engine::Size(); }

// ---- Display

void PastimeLayer::refreshShow() {
    // Runs on every frame, so a change to score, shots, boosters or goal needs no repaint of its
    // own. Work added here is paid for each frame.
    setScoreString(game_score);
    setStarShow();
    setGoalState();
    // Loading makes a new sprite: only when the goal picture changes, not every frame.
    if (m_GoalPic->getTexturePath() != goal_pic) m_GoalPic->loadTexture(goal_pic);
    m_GoalPic->setScale(goal_pic_scale);
    for (int i = 0; i < 3; ++i) refreshSkill(i);
    if (m_ShotsLabel) m_ShotsLabel->setString(intToString(ball_number));
}

// A booster with some left shows its number; at zero the buy button takes its place and is the
// only time it is enabled. skill_count is overwritten from the global data each frame, so a change
// to it is lost unless it is written back, as changeUseSkillFlag does.
void PastimeLayer::refreshSkill(int index) {
    const int count = std::max(0, GlobalData::sharedGlobalData()->GetXXSkillNum(skill_id[index]));
    skill_count[index] = count;
    m_SkillNums[index]->setStringValue(intToString(count));
    m_SkillNumPics[index]->setVisible(count > 0);
    m_SkillNums[index]->setVisible(count > 0);
    m_SkillButtons[index]->setVisible(count == 0);
    m_SkillButtons[index]->setEnabled(count == 0);
    showArmedGlow(index);
}

// A pulsing glow and a white ring behind the booster picture while that booster sits in
// the launcher.
void PastimeLayer::showArmedGlow(int index) {
    engine::ui::ImageView* picture = m_SkillPics[index];
    engine::Node* glow = picture->getChildByTag(kArmedGlowTag);
    // The glow is built the first time this booster is armed and afterwards only shown or hidden.
    if (!glow && skill_armed[index]) {
        glow = engine::Node::create();
        engine::Armature* light = engine::Armature::create(kArmedGlowName);
        engine::Sprite* ring = engine::Sprite::create(kArmedRingPicture);
        if (!glow) return;
        const engine::Size size = picture->getSize();
        const float across = std::max(size.width, size.height);
        glow->setPosition(size.width * 0.5f, size.height * 0.5f);
        if (light) {
            // Both sizes follow the picture's longer side. For a picture of 80 by 100 the ring is
            // scaled to 130 wide, and the light by 220 / kArmedGlowPicture.
            light->setScale(across * 2.2f / kArmedGlowPicture);
            glow->addChild(light);
            light->getAnimation()->play(std::string(kArmedGlowName) + "_run");
        }
        if (ring) {
            ring->setScale(across * 1.3f / ring->getContentSize().width);
            glow->addChild(ring);
        }
        picture->addChild(glow, -1, kArmedGlowTag);
    }
    if (glow) glow->setVisible(skill_armed[index]);
}

void PastimeLayer::setScoreString(int score) { m_ScoreLabel->setStringValue(intToString(score)); }

std::string PastimeLayer::intToString(int value) { return std::to_string(value); }

// The scale is remembered at the press and restored on release or cancel, so a widget that is
// scaled by its configuration returns to that size and not to 1. One member serves all widgets,
// which assumes one press at a time.
void PastimeLayer::scaleAction(TouchEventType event, Widget* widget) {
    if (event == TouchEventType::BEGAN) {
        m_PressScale = widget->getScale();
        widget->runAction(engine::ScaleTo::create(kPressTime, m_PressScale * kPressShrink));
    } else if (event == TouchEventType::ENDED || event == TouchEventType::CANCELED) {
        widget->runAction(engine::ScaleTo::create(kPressTime, m_PressScale));
    }
}

// ---- Shots

void PastimeLayer::reduceBubble(int n) {
    // Tiles are recounted before the shot is taken off. The armed flags are dropped without a
    // refund, since the booster has left the launcher, and the notification closes the tutorial's
    // finger page. With n at 0 the callers use this as a repaint of the counter.
    checkGameCollect(0.0f);
    for (bool& armed : skill_armed) armed = false;
    engine::NotificationCenter::getInstance()->postNotification("shoot_the_first_bubble");
    playEffect("shoot");
    ball_number -= n;
    if (!m_ShotsLabel) return;
    m_ShotsLabel->setString(intToString(ball_number));
    colourShotsLabel();
}

void PastimeLayer::colourShotsLabel() {
    const LAVEBUBBLECOLOR* look = laveColorFor(config()->laveColors, ball_number);
    if (!look) return;
    m_ShotsLabel->setColor(engine::Color3B(look->colorr, look->colorg, look->colorb));
    m_ShotsLabel->setScale(look->scalx, look->scaly);
}

// The first entry whose num is above the shot count wins, so the list has to ascend. With nums 6
// and 11, 5 shots take the first entry and 10 the second; 11 shots take none, and the label keeps
// its last look.
const LAVEBUBBLECOLOR* PastimeLayer::laveColorFor(const std::vector<LAVEBUBBLECOLOR>& colors, int shots) {
    for (const LAVEBUBBLECOLOR& entry : colors) {
        if (entry.num > shots) return &entry;
    }
    return nullptr;
}

// The price is taken unchecked: mainBtCallback compares the player's gold with it before calling.
void PastimeLayer::add5Bubble() {
    GlobalData* global = GlobalData::sharedGlobalData();
    ball_number += config()->add5Bubbles;
    global->AddUserGold(-static_cast<long long>(config()->add5Gold));
    reduceBubble(0);
    m_Board->initReadyBubble();
}

// ---- Boosters and buttons

bool PastimeLayer::boardAcceptsBooster() const {
    // A booster changes the loaded bubble, so there must be one, at rest, with a shot left to fire
    // it and the goal still open. useSkill relies on this check when it uses m_ReadyBubble without
    // a test of its own.
    return m_Board->m_ReadyBubble && m_Board->isOpeningDone() && !m_Board->m_Exchanging && ball_number > 0 &&
           gain_goalnum < goal_num;
}

void PastimeLayer::mainUseSkillCallback(engine::Ref* sender, TouchEventType event) {
    auto* widget = dynamic_cast<Widget*>(sender);
    if (!widget || !boardAcceptsBooster()) return;
    scaleAction(event, widget);
    // Press, move and cancel only animate the picture; the booster is used on release.
    if (event != TouchEventType::ENDED) return;
    for (int i = 0; i < 3; ++i) {
        if (widget->getTag() == kSkillPictureTags[i]) useSkill(i);
    }
}

void PastimeLayer::useSkill(int index) {
    // An armed booster only clicks, since pressing it again must not take a second one from the
    // stock.
    if (skill_armed[index]) {
        playEffect("selectprop");
        return;
    }
    if (skill_count[index] < 1) {
        addBuyUi(skill_id[index]);
        return;
    }
    playEffect("selectprop");
    // Takes the booster from the stock and hands back one armed earlier, before the loaded bubble
    // is changed.
    changeUseSkillFlag(index == 0, index == 1, index == 2);
    Papaw* ready = m_Board->m_ReadyBubble;
    if (index == 0) ready->changeToZhaDan();
    if (index == 1) ready->changeToHuoQiu();
    if (index == 2) ready->changeToCaiQiu();
    // The loaded bubble is now a booster: its aim dots must stop showing the old colour.
    if (m_Board->m_AimLine) m_Board->m_AimLine->changeColor(ready);
}

// Moves boosters between stock and launcher, so that swapping costs nothing. With counts 2 and 3
// and the first one armed, choosing the second gives 3 and 2. The counts go to the global data at
// the end, because refreshSkill reads them back from there.
void PastimeLayer::changeUseSkillFlag(bool first, bool second, bool third) {
    const bool next[3] = {first, second, third};
    GlobalData* global = GlobalData::sharedGlobalData();
    for (int i = 0; i < 3; ++i) {
        if (skill_armed[i]) ++skill_count[i];
        if (next[i]) --skill_count[i];
        skill_armed[i] = next[i];
    }
    for (int i = 0; i < 3; ++i) global->SetXXSkillNum(skill_id[i], skill_count[i]);
}

// Disarms without giving the booster back to the stock, unlike changeUseSkillFlag(false, false,
// false).
void PastimeLayer::cleanUseSkillFlag() {
    for (bool& armed : skill_armed) armed = false;
}

void PastimeLayer::addBuyUi(int skillId) {
    playEffect("btn");
    // The booster to sell is recorded before the dialog is created, because create takes no
    // argument that could name it.
    GlobalData::sharedGlobalData()->setBuySkillType(skillId);
    PropLayer* dialog = PropLayer::create();
    if (!dialog) return;
    m_PropDialog = dialog;
    addChild(dialog, kPropDialogZ);
}

void PastimeLayer::mainBtCallback(engine::Ref* sender, TouchEventType event) {
    auto* widget = dynamic_cast<Widget*>(sender);
    if (!widget) return;
    const int tag = widget->getTag();
    // The result and add-five buttons stay usable when the shots are gone or the goal is reached;
    // pause and the buy buttons are ignored from then on.
    if (tag == kResultButtonTag || tag == kAdd5ButtonTag) scaleAction(event, widget);
    else if (ball_number < 1 || gain_goalnum >= goal_num) return;
    if (event != TouchEventType::ENDED) return;
    if (tag == kPauseButtonTag) {
        // No pause during the tutorial or once the ending has begun.
        if (tutorialPending() || m_EndingLock) return;
        playEffect("btn");
        openPauseDialog();
    }
    for (int i = 0; i < 3; ++i) {
        if (tag != kBuySkillTags[i]) continue;
        playEffect("btn");
        addBuyUi(skill_id[i]);
    }
    if (tag == kResultButtonTag) {
        playEffect("btn");
        showResultDialog();
    }
    if (tag == kAdd5ButtonTag) {
        // Gold equal to the price is enough; with less, the button just clicks.
        if (GlobalData::sharedGlobalData()->GetUserGold() < config()->add5Gold) {
            playEffect("btn");
            return;
        }
        playEffect("buy");
        add5Bubble();
        used_gameover = false;
    }
}

// ---- Scores

void PastimeLayer::addScore(int points, const Vec2& at, Papaw*) {
    // The running combo multiplies both the score and the label: 10 points at combo 3 add and show
    // 30, and at combo 0 they stay 10.
    if (combo_num > 0) points *= combo_num;
    game_score += points;
    makeScoreLabel(points, at, false);
}

void PastimeLayer::addBigScore(int points, const Vec2& at) {
    // Added as given: the combo does not multiply these points.
    game_score += points;
    makeScoreLabel(points, at, true);
}

// Turns a board x into this screen's x on wide screens and is 0 otherwise. The start and the
// target of a goal flight both get it, so the path keeps its shape.
float PastimeLayer::wideScreenShift() const {
    return GlobalData::sharedGlobalData()->wideScreen ? engine::Director::getInstance()->getScreenShape().offsetX() : 0.0f;
}

// Jar points landing together stack apart (a ladder) instead of printing over each other.
Vec2 PastimeLayer::clearOfOtherJarScores(Vec2 at) const {
    // Lifting the label clear of one neighbour can push it into another that was already passed,
    // so the children are walked again until nothing moves or the tries run out. With a vertical
    // gap of 30, a label wanted at 110 over one at 100 goes to 130, which is just far enough.
    for (int tries = 0; tries < kJarScoreStack; ++tries) {
        bool moved = false;
        for (engine::Node* child : getChildren()) {
            if (child->getTag() != kJarScoreTag) continue;
            const Vec2 other = child->getPosition();
            if (std::fabs(other.x - at.x) < kJarScoreGap.x && std::fabs(other.y - at.y) < kJarScoreGap.y) {
                at.y = other.y + kJarScoreGap.y;
                moved = true;
            }
        }
        if (!moved) break;
    }
    return at;
}

void PastimeLayer::makeScoreLabel(int points, Vec2 at, bool big) {
    const std::vector<SCOREPARAM>& bands = big ? config()->bigScoreParams : config()->scoreParams;
    if (bands.empty()) return;
    // The shift comes before the stacking test, since the labels already shown carry it in their
    // positions.
    at.x += wideScreenShift();
    if (big) at = clearOfOtherJarScores(at);
    // The look depends on the amount: the band that fits the points sets atlas, scale, colour,
    // rise and time.
    const SCOREPARAM style = UiConfig::findScoreBand(bands, points);
    engine::LabelAtlas* label = engine::LabelAtlas::create(intToString(points), style.atlaspng, style.width, style.height, '0');
    if (!label) return;
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setScale(style.scalx, style.scaly);
    label->setPosition(at);
    if (style.setcolor) label->setColor(engine::Color3B(style.colorr, style.colorg, style.colorb));
    // Under the encouragement words and the shots counter.
    addChild(label, kScorePopZ, big ? kJarScoreTag : -1);
    if (big) {
        // Jar points rise from the start, so a ladder of them keeps its spacing.
        const float rise = 0.2f + style.displaytime * 0.7f;
        // The two scalings cancel out (1.5 times 0.6666667), so the label swells and returns to
        // its band's scale. The rise runs beside that pulse and lasts 0.2 s longer than the plain
        // label's: with a displaytime of 1, 0.9 s of rise and 0.3 s of fade make 1.2 s.
        label->runAction(engine::Sequence::create(
            {engine::Spawn::create({engine::Sequence::create({engine::EaseSineOut::create(engine::ScaleBy::create(0.1f, 1.5f)),
                                                              engine::EaseSineIn::create(engine::ScaleBy::create(0.1f, 0.6666667f))}),
                                    engine::MoveBy::create(rise, Vec2(0.0f, style.ydistance))}),
             engine::FadeOut::create(style.displaytime * 0.3f), engine::RemoveSelf::create()}));
        return;
    }
    // Here the steps follow one another: pulse, rise, fade. With a displaytime of 1 that is 0.2 +
    // 0.7 + 0.3 = 1.2 s, as long as a jar label.
    label->runAction(engine::Sequence::create(
        {engine::EaseSineOut::create(engine::ScaleBy::create(0.1f, 1.5f)),
         engine::EaseSineIn::create(engine::ScaleBy::create(0.1f, 0.6666667f)),
         engine::MoveBy::create(style.displaytime * 0.7f, Vec2(0.0f, style.ydistance)),
         engine::FadeOut::create(style.displaytime * 0.3f), engine::RemoveSelf::create()}));
}

// ---- Combos

void PastimeLayer::replaceComboBoneWithLabel() {
    // Builds the combo displays from the configuration. The animation files are registered first,
    // because the armatures below are created by name. The lists keep the configured order, which
    // the choosing functions depend on.
    combo_fonts.clear();
    combo_arms.clear();
    for (const COMBOARM& arm : config()->comboArms) {
        engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(arm.armpath);
    }
    for (const COMBOFONTPARAM& param : config()->comboFontParams) addComboFont(param);
    for (const COMBOARMPARAM& param : config()->comboArmParams) addComboArm(param);
}

void PastimeLayer::addComboFont(const COMBOFONTPARAM& param) {
    COMBOFONTWITHHIT entry;
    entry.num = param.num;
    entry.armature = engine::Armature::create(param.armname);
    entry.displayname = param.displayname;
    entry.addstr = param.addstr;
    const COMBOFONT* font = nullptr;
    for (const COMBOFONT& candidate : config()->comboFonts) {
        if (candidate.th == param.th) {
            font = &candidate;
            break;
        }
    }
    // The number's label needs both a font with the same th and the bone whose picture it
    // replaces; with either missing the armature keeps its own picture.
    engine::Bone* bone = entry.armature ? entry.armature->getBone(param.exchangebone) : nullptr;
    if (font && bone) {
        const std::string text = format("%d%s", param.num, param.addstr);
        entry.label = engine::LabelAtlas::create(text, font->picpath, font->width, font->heigh, '0');
    }
    if (entry.label) {
        entry.label->setScale(param.scalx, param.scaly);
        entry.label->setAnchorPoint(Vec2(0.5f, 0.5f));
        const engine::Size size = bone->getContentSize();
        entry.label->setPosition(size.width / 2.0f, size.height / 2.0f);
        entry.label->setRotation(90.0f);
        bone->addDisplay(entry.label, 0);
        bone->changeDisplayByIndex(0, true);
    }
    if (entry.armature) {
        entry.armature->setPosition(visibleSize().width * param.persetx, visibleSize().height * param.persety);
        addChild(entry.armature);
    }
    // Added even when the armature could not be made, so the index chosen by threshold still fits
    // the list; showComboFont skips an empty entry.
    combo_fonts.push_back(entry);
}

void PastimeLayer::addComboArm(const COMBOARMPARAM& param) {
    COMBOARMWITHHIT entry;
    entry.num = param.num;
    entry.current = param.current;
    entry.armature = engine::Armature::create(param.armname);
    entry.displayname = param.displayname;
    if (engine::Armature* arm = entry.armature) {
        const engine::Size v = visibleSize();
        if (param.current) {
            arm->setPosition(v.width * param.persetx, v.height * param.persety);
            // Effects of the current kind go to the scene's effect holder. The combo pop, and any
            // such effect when there is no holder, goes on this screen at kComboPopZ instead.
            engine::Node* holder = m_Scene ? static_cast<engine::Node*>(m_Scene->getEffectHolder()) : nullptr;
            if (param.armname == kComboPopName || !holder) addChild(arm, kComboPopZ);
            else holder->addChild(arm);
        } else {
            arm->setPosition(v.width * param.persetx, v.height * param.persety + 120.0f);
            addChild(arm);
        }
        // The "_add" animation is the resting state; added records that the arm is in it and not
        // playing its effect.
        arm->getAnimation()->play(arm->getArmatureName() + "_add");
        entry.added = true;
    }
    combo_arms.push_back(entry);
}

// combo_num has to be kept for addScore, which multiplies by it. The number, the effects and the
// word of praise each pick their own entry from n.
void PastimeLayer::gameComb(int n) {
    combo_num = n;
    if (n == 5) playEffect("5combo");
    showComboFont(n);
    showComboArms(n);
    showEncourage(n);
}

// An exact match gives its entry; past the last one, its word comes back every kEncourageRepeat
// steps. With 3, 5 and 8, a combo of 5 gives index 1, 6 gives -1, and 8 + kEncourageRepeat gives 2
// again.
int PastimeLayer::chooseEncourage(const std::vector<int>& nums, int n) {
    if (nums.empty() || n <= 0) return -1;
    for (size_t i = 0; i < nums.size(); ++i) {
        if (nums[i] == n) return static_cast<int>(i);
    }
    const int last = nums.back();
    if (last > 0 && n > last && (n - last) % kEncourageRepeat == 0) return static_cast<int>(nums.size()) - 1;
    return -1;
}

// A word of praise above the combo number: it pops in, rises by "ydistance" and fades
// over "displaytime". A newer one replaces one still showing.
void PastimeLayer::showEncourage(int n) {
    const std::vector<ENCOURAGE>& list = config()->encourages;
    std::vector<int> nums;
    for (const ENCOURAGE& entry : list) nums.push_back(entry.num);
    const int chosen = chooseEncourage(nums, n);
    if (chosen < 0) return;
    const ENCOURAGE& style = list[chosen];
    // Size and time are clamped here, and scale and rise below, so that an odd configured value
    // still gives a word that can be seen and that goes away: a displaytime of 0 becomes 0.2 s.
    const float size = std::clamp(static_cast<float>(style.size), 8.0f, 120.0f);
    const float seconds = std::clamp(style.displaytime, 0.2f, 5.0f);
    if (engine::Node* old = getChildByTag(kEncourageTag)) old->removeFromParent();
    engine::Node* holder = engine::Node::create();
    engine::LabelTTF* shade = engine::LabelTTF::create(style.str, style.fonttype, size);
    engine::LabelTTF* text = engine::LabelTTF::create(style.str, style.fonttype, size);
    if (!holder || !shade || !text) return;
    // A dark copy under the text keeps light colours readable on the sky.
    shade->setColor(engine::Color3B(43, 33, 64));
    shade->setPosition(2.0f, -3.0f);
    text->setColor(engine::Color3B(style.colorr, style.colorg, style.colorb));
    holder->addChild(shade);
    holder->addChild(text);
    // Lets the fade run on the holder and still reach both labels.
    holder->setCascadeOpacityEnabled(true);
    holder->setPosition(visibleSize().width * 0.5f, visibleSize().height * kEncourageHeight);
    holder->setScale(0.0f);
    addChild(holder, kFlyingZ, kEncourageTag);
    const float sx = std::clamp(style.scalx, 0.1f, 4.0f);
    const float sy = std::clamp(style.scaly, 0.1f, 4.0f);
    // Grows from nothing to a quarter over its size, settles, rises and fades. A displaytime of 1
    // takes 0.12 + 0.08 + 0.7 + 0.3 = 1.2 s in all.
    holder->runAction(engine::Sequence::create(
        {engine::EaseSineOut::create(engine::ScaleTo::create(0.12f, sx * 1.25f, sy * 1.25f)),
         engine::EaseSineInOut::create(engine::ScaleTo::create(0.08f, sx, sy)),
         engine::MoveBy::create(seconds * 0.7f, Vec2(0.0f, std::clamp(style.ydistance, 0.0f, 400.0f))),
         engine::FadeOut::create(seconds * 0.3f), engine::RemoveSelf::create()}));
}

// Gives the first entry whose threshold is not below n, the last one beyond the list, and -1 below
// the first threshold. With 2, 5 and 10: 1 gives -1, 2 gives 0, 3 gives 1, 7 gives 2 and 12 gives
// 2. The thresholds must ascend.
int PastimeLayer::chooseComboFont(const std::vector<int>& nums, int n) {
    for (size_t i = 0; i < nums.size(); ++i) {
        if (n < nums[i]) return i == 0 ? -1 : static_cast<int>(i);
        if (n == nums[i] || i + 1 == nums.size()) return static_cast<int>(i);
    }
    return -1;
}

void PastimeLayer::showComboFont(int n) {
    std::vector<int> nums;
    for (const COMBOFONTWITHHIT& entry : combo_fonts) nums.push_back(entry.num);
    const int chosen = chooseComboFont(nums, n);
    if (chosen < 0 || !combo_fonts[chosen].armature) return;
    COMBOFONTWITHHIT& entry = combo_fonts[chosen];
    // The label was made with the entry's own threshold, so the real combo is written before the
    // animation starts over.
    if (entry.label) entry.label->setString(format("%d%s", n, entry.addstr));
    entry.armature->getAnimation()->stop();
    entry.armature->getAnimation()->play(entry.displayname);
}

void PastimeLayer::resetComboArm(COMBOARMWITHHIT& entry) {
    entry.active = false;
    if (!entry.armature) return;
    entry.armature->getAnimation()->stop();
    entry.armature->getAnimation()->play(entry.armature->getArmatureName() + "_add");
    entry.added = true;
}

void PastimeLayer::showComboArms(int n) {
    if (combo_arms.empty()) return;
    // The combo has fallen below the first threshold: all running effects go back to rest.
    if (n < combo_arms.front().num) {
        for (COMBOARMWITHHIT& entry : combo_arms) {
            if (entry.active) resetComboArm(entry);
        }
        return;
    }
    for (size_t i = 0; i < combo_arms.size(); ++i) {
        COMBOARMWITHHIT& entry = combo_arms[i];
        // Current effects play on their exact combo and never end the loop; the others stand for a
        // range, and one of them at most is active.
        if (entry.current) {
            if (n == entry.num && entry.armature) {
                entry.armature->getAnimation()->stop();
                entry.added = false;
                entry.armature->getAnimation()->play(entry.displayname);
            } else if (n != entry.num && entry.active) {
                resetComboArm(entry);
            }
            continue;
        }
        // Passes over ranges already left behind, except the last, which stays for all higher
        // combos. With ranges 3 and 6, a combo of 4 resets the first and starts the second, and 7
        // leaves the second running, because an active entry returns below without a restart.
        if (entry.num < n && i + 1 < combo_arms.size()) {
            if (entry.active) resetComboArm(entry);
            continue;
        }
        if (!entry.armature || entry.active) return;
        entry.armature->getAnimation()->stop();
        entry.added = false;
        entry.armature->getAnimation()->play(entry.displayname);
        entry.active = true;
        return;
    }
}

// ---- Stars and progress

int PastimeLayer::starsFor(int score, int t1, int t2, int t3) {
    // Tested from the top, and a score equal to a threshold earns its star: with 1000, 2000 and
    // 3000, a score of 2000 gives 2.
    if (score >= t3) return 3;
    if (score >= t2) return 2;
    return score >= t1 ? 1 : 0;
}

int PastimeLayer::getStarNum() const { return starsFor(game_score, star1_score, star2_score, star3_score); }

// Each star is worth a third of the bar, whatever the distance between the thresholds: 33 at the
// first, 66 at the second, 100 at the third. With 1000, 2000 and 4000, a score of 3000 gives 0.5 *
// 33 + 66 = 82.5, cut to 82. A branch is entered only if its threshold lies above the one before,
// so the divisor is never zero.
int PastimeLayer::progressPercent(int score, int t1, int t2, int t3) {
    const double s = score;
    if (s < 0) return 0;
    if (s < t1) return static_cast<int>(s / t1 * 100.0 * 0.33);
    if (s < t2) return static_cast<int>((s - t1) / (t2 - t1) * 100.0 * 0.33 + 33.0);
    if (s < t3) return static_cast<int>((s - t2) / (t3 - t2) * 100.0 * 0.33 + 66.0);
    return 100;
}

void PastimeLayer::setStarShow() {
    if (game_score >= star3_score && !star_shown[2]) startStar(3);
    // When one score passes the first two thresholds together, the second star starts now and the
    // first on the next call, as star_shown then lets the else branch through.
    if (game_score >= star2_score && !star_shown[1]) startStar(2);
    else if (game_score >= star1_score && !star_shown[0]) startStar(1);
    m_ProgressBar->setPercent(progressPercent(game_score, star1_score, star2_score, star3_score));
}

void PastimeLayer::startStar(int k) {
    // Marked even without an armature, so setStarShow does not try again on each frame.
    star_shown[k - 1] = true;
    if (star_arm[k - 1]) createStarArm(star_arm[k - 1], k);
}

// Measures from the holder to a point half a screen below the bottom left corner. With a height of
// 1000 and a holder at (300, 900) the result is (-300, -1400).
Vec2 PastimeLayer::getStarPosition(int k) const {
    const Vec2 holder = m_StarHolders[k - 1]->getWorldPosition();
    return Vec2(0.0f, -visibleSize().height / 2.0f) - holder;
}

// k names the star; the animation already sits at that star's start point.
void PastimeLayer::createStarArm(engine::Armature* star, int /*k*/) {
    // star_flying counts the stars under way and is taken down again in starMoveCallback.
    ++star_flying;
    musicStarBegin();
    const Vec2 from = star->getPosition();
    const Vec2 end(0.0f, 0.0f);
    const Vec2 c1(from.x > 0 ? from.x - 300.0f : from.x + 300.0f, from.y);
    const Vec2 c2(from.x + (0.0f - from.x) * 0.75f, from.y - 400.0f);
    const float height = visibleSize().height;
    // The time grows with the length of the path. From (-300, -1400) on a height of 1000 the
    // distance is about 1432, so the flight takes 1.43 + 1.2 = 2.63 s, bending through (0, -1400)
    // and (-75, -1800).
    const float d = from.x < 0 ? from.distance(end) / height + 1.2f
                               : Vec2(from.x, from.y - 400.0f).distance(end) / (height / 1.2f);
    star->setVisible(true);
    // The animation itself says when its entrance is over: its "to_fly" frame switches to the
    // flying one.
    star->getAnimation()->setFrameEventCallFunc([star](engine::Bone*, const std::string& name, int, int) {
        if (name == "to_fly") star->getAnimation()->play("fx_goalStar_fly");
    });
    star->getAnimation()->play("fx_goalStar_add");
    star->runAction(engine::Sequence::create(
        {engine::EaseSineOut::create(engine::ScaleBy::create(1.0f, 1.1f)),
         engine::Spawn::create({engine::BezierTo::create(d, bezier(c1, c2, end)), engine::ScaleBy::create(d, 1.0f)}),
         engine::CallFunc::create([this, star] { starMoveCallback(star); })}));
}

void PastimeLayer::starMoveCallback(engine::Armature* star) {
    playEffect("star_lighten");
    star->getAnimation()->play("fx_goalStar_get");
    --star_flying;
}

// ---- Goals

void PastimeLayer::setGoalState() {
    char text[32];
    // Shows the items that have landed, not those launched, so the number changes when an item
    // reaches the panel.
    std::snprintf(text, sizeof text, "%d:%d", gain_goalnum, goal_num);
    m_GoalLabel->setStringValue(text);
}

void PastimeLayer::sureRemoveBubble(Papaw* bubble) {
    // Only a bubble on the grid has a row and column that may index the tile grid below.
    if (!bubble || !bubble->isOnGrid() || !IsValidPos(bubble->getRowIndex(), bubble->getColumnIndex())) return;
    const int row = bubble->getRowIndex();
    const int column = bubble->getColumnIndex();
    if (level_type == kGoalKind && bubble->m_KindData.armature == goal_arm_name) ++sign_gain_goal;
    if (level_type == kGoalGems && bubble->m_KindData.category == kGemCategory && bubble->m_LevelRecord.I == 0)
        ++sign_gain_goal;
    if (level_type == kGoalTiles && m_Board->m_DownGrid[row][column]) ++sign_gain_goal;
    // Equality marks the very removal that reaches the goal, well before the items land.
    if (sign_gain_goal == goal_num) is_win = true;
}

bool PastimeLayer::endOfLevelState() const {
    const RemoveLogicHooks* rules = m_Board->getRemoveLogic();
    // A board without rules counts as not ending.
    return rules && rules->getEndStarted();
}

// Tells whether a removed bubble yields a goal item and where it starts: from the bubble's cell,
// or on tile levels from the tile's own position. For a gem it also plays the rescue sound, so
// call it once per removal.
bool PastimeLayer::goalItemStart(Papaw* bubble, Vec2& start) {
    const int row = bubble->getRowIndex();
    const int column = bubble->getColumnIndex();
    if (!IsValidPos(row, column)) return false;
    if (level_type == kGoalKind && bubble->m_KindData.armature == goal_arm_name) {
        start = m_Board->getPosByRowAndCol(row, column);
        return true;
    }
    if (level_type == kGoalGems && bubble->m_KindData.category == kGemCategory) {
        start = m_Board->getPosByRowAndCol(row, column);
        playEffect("catsave");
        return true;
    }
    if (level_type == kGoalTiles && m_Board->m_DownGrid[row][column]) {
        start = m_Board->m_DownGrid[row][column]->getPosition();
        return true;
    }
    return false;
}

void PastimeLayer::showRemoveBubble(Papaw* bubble) {
    // Bubbles removed after the ending has started send nothing, so the clearing of the field does
    // not raise the count.
    if (!bubble || goal_arm_name.empty() || !bubble->isOnGrid() || endOfLevelState()) return;
    Vec2 start;
    if (!goalItemStart(bubble, start)) return;
    // Counted at take-off; gain_goalnum follows on landing. gameOver uses the gap to recognise a
    // goal that is already certain.
    ++_gain_goalnum;
    start.x += wideScreenShift();
    flyGoalItem(start);
}

void PastimeLayer::flyGoalItem(const Vec2& start) {
    engine::Armature* item = engine::Armature::create(goal_arm_name);
    if (!item) return;
    item->setPosition(start);
    addChild(item, kFlyingZ);
    Vec2 target = getTargetPosition();
    target.x += wideScreenShift();
    const float height = visibleSize().height;
    const Vec2 c1(start.x, start.y - 100.0f);
    const bool rightwards = start.x < target.x;
    const Vec2 c2(start.x + (target.x - start.x) * (rightwards ? 0.75f : 0.25f), start.y - 400.0f);
    // Flights to the right and to the left are timed differently. On a height of 1000, (100, 500)
    // to (500, 900) takes 566 / 1000 + 0.6 = 1.17 s; (500, 500) to (100, 900) is measured from 400
    // lower and takes 894 / 833 = 1.07 s.
    const float d = rightwards ? start.distance(target) / height + 0.6f
                               : Vec2(start.x, start.y - 400.0f).distance(target) / (height / 1.2f);
    // The item swells to three times its panel scale in the first third of the flight and shrinks
    // over the other two (d / 1.5), so size and path finish together.
    auto* flight = engine::Spawn::create(
        {engine::EaseSineOut::create(engine::BezierTo::create(d, bezier(c1, c2, target))),
         engine::Sequence::create({engine::ScaleTo::create(d / 3.0f, goal_arm_scale * 3.0f),
                                   engine::ScaleTo::create(d / 1.5f, goal_arm_scale)})});
    auto* arrive = engine::CallFuncN::create([this, item](engine::Node* node) { moveCallback(node, item); });
    if (goal_arm_name == "fx_star")
        item->runAction(engine::Sequence::create({engine::DelayTime::create(1.0f), flight, arrive}));
    else
        item->runAction(engine::Sequence::create({flight, arrive}));
    item->getAnimation()->play(goal_fly);
}

Vec2 PastimeLayer::getTargetPosition() const {
    // The panel spans the top of the screen, so its centre is (gw / 2, H - gh / 2); the goal
    // picture's offset from that centre puts the target on the picture.
    const engine::Size panel = m_GoalPanel->getSize();
    const Vec2 panelCentre = m_GoalPanel->convertToWorldSpace(Vec2(panel.width / 2.0f, panel.height / 2.0f));
    const Vec2 offset = m_GoalPic->getWorldPosition() - panelCentre;
    return Vec2(panel.width / 2.0f + offset.x, visibleSize().height - panel.height / 2.0f + offset.y);
}

void PastimeLayer::moveCallback(engine::Node*, engine::Armature* item) {
    playEffect("collect");
    // Tile levels add nothing here: the recount scheduled below sets their number from the cells,
    // and adding one as well would count the tile twice.
    if (level_type != kGoalTiles) addGainGoalNumber(1);
    scheduleOnce([this](float dt) { checkGameCollect(dt); }, 0.1f, "checkGameCollect");
    // The item stays for its collect animation and removes itself at that animation's "end" frame.
    item->getAnimation()->setFrameEventCallFunc([item](engine::Bone*, const std::string& name, int, int) {
        if (name != "end") return;
        item->stopAllActions();
        item->removeFromParent();
    });
    item->getAnimation()->play(goal_collect);
}

void PastimeLayer::addGainGoalNumber(int n) {
    // n may be negative or 0; checkGameCollect passes 0 just to have the goal tested after a
    // recount. The count does not go below zero.
    gain_goalnum = std::max(0, gain_goalnum + n);
    // The level had run out of shots with items still in the air. All of them have landed now, so
    // the offer is asked for again.
    if (used_gameover_but_goalarm_fly && gain_goalnum == _gain_goalnum) {
        used_gameover_but_goalarm_fly = false;
        setAddBubblePannelVisible(true);
        return;
    }
    if (gain_goalnum < goal_num || game_win) return;
    // Set before the ending starts, so items that land later raise the number but do not start it
    // twice. m_EndingLock keeps the pause dialog and keys out from here on.
    game_win = true;
    m_EndingLock = true;
    if (RemoveLogicHooks* rules = m_Board->getRemoveLogic()) rules->completiong();
}

int PastimeLayer::uncoveredTiles() const {
    int count = 0;
    // A tile counts as won as soon as no bubble lies over its cell, whether it was popped or fell.
    for (const DOWNDATA& tile : GuankaData::getInstance()->tiles) {
        // A record off the grid names no cell the board could have covered or shown.
        if (IsValidPos(tile.x, tile.y) && !m_Board->m_BubbleGrid[tile.x][tile.y]) ++count;
    }
    return count;
}

void PastimeLayer::checkGameCollect(float) {
    if (level_type != kGoalTiles) return;
    // The count is replaced, not raised, so a cell covered again lowers it.
    gain_goalnum = uncoveredTiles();
    addGainGoalNumber(0);
}

// Takes one tile back from all three counters, so that they stay in step; the first two are kept
// from going below zero here and the third in addGainGoalNumber.
void PastimeLayer::popStarNumber() {
    if (level_type != kGoalTiles) return;
    if (sign_gain_goal > 0) --sign_gain_goal;
    if (_gain_goalnum > 0) --_gain_goalnum;
    addGainGoalNumber(-1);
}

// ---- Sounds

void PastimeLayer::musicComplete() { playEffect("complete"); }
// Each bubble of a group pops a step higher than the one before: "eliminate", then
// "eliminate_2" to "eliminate_8", the last held for longer groups.
void PastimeLayer::musicBubbleRemove(int chainIndex) {
    constexpr int kChainSteps = 8;
    if (chainIndex <= 1) {
        playEffect("eliminate");
        return;
    }
    playEffect(format("eliminate_%d", std::min(chainIndex, kChainSteps), "").c_str());
}
void PastimeLayer::musicShotNotRemove() { playEffect("noeliminate"); }
void PastimeLayer::musicBubbleDownToBucket() { playEffect("b_drop_green"); }
void PastimeLayer::musicCollideMao(Obstacle*) { playEffect("b_hit_maoqiu1"); }
void PastimeLayer::musicCollodeBucket() { playEffect("canhit"); }
void PastimeLayer::musicShotLaveBubble() { playEffect("bonus"); }
void PastimeLayer::musicGemBreak() { playEffect("gembreak"); }
void PastimeLayer::musicRockRemove() { playEffect("rock"); }
void PastimeLayer::musicLightBubbleSpark() { playEffect("lightning"); }
void PastimeLayer::musicFireEndBubbleSpark() { playEffect("fire_end"); }
void PastimeLayer::musicBlackHoleBlast() { playEffect("blackhole"); }
void PastimeLayer::musicBubbleHitWall() { playEffect("wallhit"); }
void PastimeLayer::musicSwitchBubble() { playEffect("switch"); }
void PastimeLayer::musicStarBegin() { playEffect("starbegin"); }

// Unlike the plain sounds above, this one and the flame also report the booster's use as an event,
// so each should be called once per booster.
void PastimeLayer::musicBombExplode() {
    playEffect("bomb");
    OpJni::onEvent("prop_bomb", "prop_bomb", 1);
}

void PastimeLayer::musicFlameBubble() {
    playEffect("fire");
    OpJni::onEvent("prop_fire", "prop_fire", 1);
}
