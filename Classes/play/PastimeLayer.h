#pragma once

#include <limits>

#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "board/BoardHost.h"
#include "data/UiConfig.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "platform/RewardReceiver.h"

namespace engine {
class Armature;
class LabelAtlas;
class Scene;
namespace ui {
class Button;
class ImageView;
class LoadingBar;
class Text;
class TextAtlas;
class TouchGroup;
}  // namespace ui
}  // namespace engine
class MapLayer;
class PastimeScene;

// A combo number display: an animation whose number bone shows an atlas label.
struct COMBOFONTWITHHIT {
    int num = 0;
    engine::Armature* armature = nullptr;
    engine::LabelAtlas* label = nullptr;
    std::string displayname;
    std::string addstr;
};

// A combo effect animation.
struct COMBOARMWITHHIT {
    int num = 0;
    bool current = false;
    engine::Armature* armature = nullptr;
    std::string displayname;
    bool added = false;
    bool active = false;
};

// The game screen: holds the board, shows the top panel and the boosters, keeps the level's
// running state (shots, score, stars, goal) and turns the board's reports into display and
// sound.
class PastimeLayer : public engine::Layer, public BoardHost, public RewardReceiver {
public:
    static constexpr int kTag = 39;
    static constexpr int kUiZ = 11;
    static constexpr int kPropDialogZ = 20;
    static constexpr int kPauseDialogZ = 21;
    // Score pop-ups under the shots counter, both under the props and pause dialogs (20, 21).
    static constexpr int kScorePopZ = 18;
    static constexpr int kShotsZ = 19;
    static constexpr int kFlyingZ = 33;
    static constexpr int kResultZ = 34;
    static constexpr int kResultTag = 7777;
    static constexpr int kReviveTag = 81111;
    static constexpr int kGuideZ = 100;
    static constexpr int kGuideTag = 888999;
    static constexpr int kComboPopZ = 50000;
    static constexpr int kPauseButtonTag = 2061;
    static constexpr int kBuySkillTags[3] = {2062, 2063, 2064};
    static constexpr int kResultButtonTag = 2065;
    static constexpr int kAdd5ButtonTag = 2066;
    static constexpr int kSkillPictureTags[3] = {2067, 2068, 2069};
    static constexpr const char* kLayoutPath = "UI/Game_UI.ExportJson";
    static constexpr const char* kGoalStarFile = "FX_Skill/fx_GoalStar/fx_GoalStar.ExportJson";
    static constexpr const char* kComboPopName = "fx_comboFX_pop";
    static constexpr const char* kNotifications[7] = {"buy_xn_nnn_msg",      "pause_replay_msg",   "pause_menu_msg",
                                                      "result_menu_msg",     "result_continue_msg", "result_replay_msg",
                                                      "result_next_msg"};

    // The game scene of the player's current level, with this screen.
    static engine::Scene* levelScene();
    // Every picture the game screen of `level` can show before its result dialog.
    static std::vector<std::string> picturesFor(int level);

    static PastimeLayer* create(int level, PastimeScene* scene, std::unique_ptr<b2World> world);
    PastimeLayer();
    virtual bool init(int level, PastimeScene* scene, std::unique_ptr<b2World> world);
    virtual bool getIsExistsFreeGetBubbles() { return m_FreeGetBubbles; }
    virtual void setIsExistsFreeGetBubbles(bool on) { m_FreeGetBubbles = on; }

    void update(float dt) override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    bool handlesKeyBack() const override { return true; }
    void keyBackClicked() override;
    // The keyboard's play keys reach the board when a finger could: no dialog over it.
    bool keyPressed(engine::KeypadKey key) override;

    MapLayer* getBoard() const { return m_Board; }
    // The open pause dialog, or null.
    engine::Layer* getPauseDialog() const { return m_PauseDialog; }
    // The pause dialog `dialog` is closing: no pause dialog is open any more (another is kept).
    void pauseDialogClosed(const engine::Layer* dialog);

    // Level state asked by the board and the end of the game
    int getLaveBubbleNum() override { return ball_number; }
    bool isGameWin() override { return is_win; }
    // Shots left, the goal not met and no ending under way.
    bool isStillPlaying() override { return ball_number > 0 && gain_goalnum < goal_num && !m_EndingLock; }
    engine::Size getUpPannelSize() override;
    int getStarNum() const;
    bool haveArmPlay() const { return gain_goalnum >= goal_num || star_flying > 0; }

    // Shots
    void reduceBubble(int n) override;
    void add5Bubble();

    // Boosters and buttons
    void mainUseSkillCallback(engine::Ref* widget, engine::ui::TouchEventType event);
    void mainBtCallback(engine::Ref* widget, engine::ui::TouchEventType event);
    void changeUseSkillFlag(bool first, bool second, bool third);
    void cleanUseSkillFlag();
    void addBuyUi(int skillId);

    // Display
    bool initUi();
    void getUiParam();
    static void preloadPictures(int level);
    void refreshShow();
    void setScoreString(int score);
    static std::string intToString(int value);
    void scaleAction(engine::ui::TouchEventType event, engine::ui::Widget* widget);

    // Scores, combos, stars
    void addScore(int points, const engine::Vec2& at, Papaw* bubble) override;
    void addBigScore(int points, const engine::Vec2& at) override;
    void makeScoreLabel(int points, engine::Vec2 at, bool big);
    void gameComb(int n) override;
    void replaceComboBoneWithLabel();
    void setStarShow();
    void createStarArm(engine::Armature* star, int k);
    engine::Vec2 getStarPosition(int k) const;

    // Goals
    void setGoalState();
    void sureRemoveBubble(Papaw* bubble) override;
    void showRemoveBubble(Papaw* bubble) override;
    engine::Vec2 getTargetPosition() const;
    void addGainGoalNumber(int n);
    void popStarNumber() override;
    void checkGameCollect(float dt);

    // Sounds
    void musicComplete() override;
    void musicBubbleRemove(int chainIndex) override;
    void musicShotNotRemove() override;
    void musicBubbleDownToBucket() override;
    void musicCollideMao(Obstacle* hairball) override;
    void musicCollodeBucket() override;
    void musicShotLaveBubble() override;
    void musicGemBreak() override;
    void musicRockRemove() override;
    void musicLightBubbleSpark() override;
    void musicFireEndBubbleSpark() override;
    void musicBlackHoleBlast() override;
    void musicBombExplode() override;
    void musicFlameBubble() override;
    void musicBubbleHitWall() override;
    void musicSwitchBubble() override;
    void musicStarBegin();
    void musicBubbleDropInBlackHole() override {}
    void musicMaoRemove() override {}
    void musciStopfeiteng() {}

    // End of the level
    void gameOver() override;
    void saveData(int stars);
    void setAddBubblePannelVisible(bool show);
    void add3Bubble(bool free);
    void add3Bubble1();
    void GameResurrection(engine::Ref* sender);
    void lateGameResurrection() override;
    // A paid video's revive is scheduled and has not run yet.
    bool reviveOnItsWay() const { return isScheduled("GameResurrection"); }
    void toWinlayer();
    void refreshGold();
    void replayGameMainUi(engine::Ref*);
    void gotoLevelScrollLayer(engine::Ref*);
    void goToNextLevel(engine::Ref*);
    void redisplayMainUi(engine::Ref*);
    bool goalMet() const;
    // Which dialog a first revive offer opens, from the random stream's 31-bit draw r: the rating dialog
    // for p = r * 100 / 2^31 of 90 and up with a video ready, always without one, and
    // never once rated or on levels 1 to 3.
    static bool offersRatingFirst(long r, bool video, bool rated, int level);

    // Pure rules, shared with the tests
    static int progressPercent(int score, int t1, int t2, int t3);
    static int starsFor(int score, int t1, int t2, int t3);
    // The "lavebubblecolor" entry for the shots left, or null when none has a larger "num".
    static const LAVEBUBBLECOLOR* laveColorFor(const std::vector<LAVEBUBBLECOLOR>& colors, int shots);
    // The combo number display chosen for combo n, or -1 for no change.
    static int chooseComboFont(const std::vector<int>& nums, int n);
    // The "encourage" text shown for combo n: the one whose "num" is n, and past the last
    // one the last again every kEncourageRepeat combos; -1 for none. nums ascend.
    static int chooseEncourage(const std::vector<int>& nums, int n);
    static constexpr int kEncourageRepeat = 4;
    static constexpr int kEncourageTag = 7100;
    static constexpr int kArmedGlowTag = 7101;
    static constexpr const char* kArmedGlowName = "fx_glowEnd";
    static constexpr float kArmedGlowPicture = 200.0f;  // the glow picture's size in points
    static constexpr const char* kArmedRingPicture = "FX_Bubble/pics/fx_pop_ring.png";
    static constexpr float kEncourageHeight = 0.74f;  // of the visible height: over the combo number

    // Links
    PastimeScene* m_Scene = nullptr;
    b2World* m_World = nullptr;
    MapLayer* m_Board = nullptr;
    engine::Layer* m_PropDialog = nullptr;

    // Level state
    int ball_number = 0;
    int game_score = 0;
    int star1_score = 0;
    int star2_score = 0;
    int star3_score = 0;
    int level_type = 0;
    int goal_num = 0;
    int gain_goalnum = 0;
    int _gain_goalnum = 0;
    int sign_gain_goal = 0;
    bool game_win = false;
    bool use_complate = false;
    bool used_gameover = false;
    bool used_gameover_but_goalarm_fly = false;
    bool m_EndingLock = false;
    bool is_win = false;
    bool all_inited = false;
    int combo_num = 0;
    bool m_FreeGetBubbles = false;

    // Goal presentation
    std::string goal_pic;
    float goal_pic_scale = 0.0f;
    float goal_arm_scale = 0.0f;
    float goal_delay = 0.5f;
    std::string goal_static;
    std::string goal_fly;
    std::string goal_collect;
    std::string goal_remove;
    std::string goal_arm_name;

    // Boosters
    int skill_id[3] = {};
    int skill_count[3] = {};
    bool skill_armed[3] = {};

    // Display
    engine::ui::TouchGroup* m_Ui = nullptr;
    engine::ui::LoadingBar* m_ProgressBar = nullptr;
    engine::ui::Widget* m_StarMarks[3] = {};
    engine::ui::Widget* m_StarHolders[3] = {};
    engine::ui::ImageView* m_GoalPic = nullptr;
    engine::ui::Widget* m_GoalPanel = nullptr;
    engine::ui::TextAtlas* m_ScoreLabel = nullptr;
    engine::ui::TextAtlas* m_GoalLabel = nullptr;
    engine::ui::ImageView* m_SkillPics[3] = {};
    engine::ui::Widget* m_SkillNumPics[3] = {};
    engine::ui::TextAtlas* m_SkillNums[3] = {};
    engine::ui::Button* m_PauseButton = nullptr;
    engine::ui::Button* m_SkillButtons[3] = {};
    engine::ui::Widget* m_Add5Price = nullptr;
    engine::ui::Text* m_LevelLabel = nullptr;
    engine::ui::Widget* m_Image40 = nullptr;
    engine::LabelAtlas* m_ShotsLabel = nullptr;
    engine::Armature* star_arm[3] = {};
    float m_PressScale = 1.0f;

    // Stars and combos
    bool star_shown[3] = {};
    int star_flying = 0;
    std::vector<COMBOFONTWITHHIT> combo_fonts;
    std::vector<COMBOARMWITHHIT> combo_arms;

private:
    // Set by the pause button, cleared through pauseDialogClosed.
    engine::Layer* m_PauseDialog = nullptr;
    // The level's best score just before its result was saved; no "New best!" without a save.
    int m_BestBefore = std::numeric_limits<int>::max();
    bool init() override { return false; }
    bool findWidgets();
    void wireButtons();
    void createStarArms();
    void createShotsLabel();
    engine::Vec2 clearOfOtherJarScores(engine::Vec2 at) const;
    static constexpr int kJarScoreTag = 7102;
    static constexpr int kJarScoreStack = 8;
    static constexpr engine::Vec2 kJarScoreGap{70.0f, 42.0f};
    void showLevelNumber();
    void initAcceptObserMsg();
    void allInited();
    void hideTutorialHandWhileAiming();
    void refreshSkill(int index);
    void colourShotsLabel();
    bool boardAcceptsBooster() const;
    void useSkill(int index);
    void openPauseDialog();
    void showResultDialog();
    void showEndDialog(engine::Layer* dialog, int tag);
    void leaveThroughTransition();
    bool tutorialPending() const;
    bool endOfLevelState() const;
    float wideScreenShift() const;
    void addComboFont(const COMBOFONTPARAM& param);
    void addComboArm(const COMBOARMPARAM& param);
    void showComboFont(int n);
    void showComboArms(int n);
    void showEncourage(int n);
    void showArmedGlow(int index);
    void resetComboArm(COMBOARMWITHHIT& entry);
    void startStar(int k);
    void starMoveCallback(engine::Armature* star);
    bool goalItemStart(Papaw* bubble, engine::Vec2& start);
    void flyGoalItem(const engine::Vec2& start);
    void moveCallback(engine::Node* node, engine::Armature* item);
    int uncoveredTiles() const;
};
