#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "play/DialogPiece.h"

namespace engine {
class CallFunc;
namespace ui {
class Button;
class TextAtlas;
class TouchGroup;
}  // namespace ui
}  // namespace engine

// The result dialog: a won level with its stars and score, or a lost level. Its buttons
// post the notification that makes the game screen leave for the level map, a replay or
// the next level, and the dialog then removes itself.
class FinallyGame : public engine::Layer {
public:
    static constexpr int kMenuTag = 20001;
    static constexpr int kRestartTag = 20002;
    static constexpr int kContinueTag = 20003;
    static constexpr int kStarZ = 200;
    static constexpr const char* kVictoryPath = "UI/Victory_UI.ExportJson";
    static constexpr const char* kVictoryFile = "Victory_UI.ExportJson";
    static constexpr const char* kFailPath = "UI/Fail_UI.ExportJson";
    static constexpr const char* kFailFile = "Fail_UI.ExportJson";
    static constexpr const char* kWinStarFile = "oldEffect/win_star/win_star.ExportJson";
    static constexpr float kAdDelay = 0.5f;

    // Decodes the dialog's pictures and its star animation ahead, while the game screen
    // loads: built at the level's end they cost a frame of 10 ms and more.
    static void preloadPictures();
    // The pictures of both dialogs and of the stars' light (registers its animation file).
    static std::vector<std::string> pictures();

    // Null when the layout cannot be loaded.
    static FinallyGame* create();
    // On a victory, the level's best score as the store keeps it, or "New best!" when this
    // score beat `bestBefore` (the best before the level's result was saved) and reached it.
    void showBest(int level, int bestBefore);
    static constexpr int kBestTag = 20010;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    virtual void refreshShow();

    void setStarVisible(bool first, bool second, bool third);
    void scaleAction(engine::ui::TouchEventType type, engine::ui::Widget* widget);
    void resultCallback(engine::Ref* sender, engine::ui::TouchEventType type);
    void resultOverCallBack();
    void enterOkCallBack();
    void enterCallback();
    void ADEnterCallback();
    void callWin(float dt);
    void musicStar();
    void musicStar1();
    void musicStar2();

    // The notification a result button posts; null for any other tag.
    static const char* notificationFor(int tag);

    bool isWon() const { return m_Won; }
    bool isTouchLocked() const { return m_Piece.isLocked(); }
    engine::ui::TouchGroup* getUi() const { return m_Ui; }
    float getVerticalShift() const { return m_Shift; }

private:
    bool buildVictory();
    bool buildFail();
    bool findCommon();
    void placeVictoryPanel();
    void requestNativeAd(engine::ui::Widget* panel, const char* buttonPanel, engine::ui::Widget* button);
    void makeCallbacks();
    void playUiAction(const char* name, engine::CallFunc* callback);
    void scheduleStarEffects();
    void showStarEffect(int k);
    const char* actionFile() const { return m_Won ? kVictoryFile : kFailFile; }

    engine::ui::TouchGroup* m_Ui = nullptr;
    engine::ui::Widget* m_Root = nullptr;
    engine::ui::Widget* m_Panel = nullptr;
    engine::ui::Button* m_MenuBtn = nullptr;
    engine::ui::Button* m_RestartBtn = nullptr;
    engine::ui::Button* m_ContinueBtn = nullptr;
    engine::ui::Widget* m_Stars[3] = {};
    engine::ui::Widget* m_StarAnchors[3] = {};
    engine::ui::Widget* m_StarPanel = nullptr;
    engine::ui::TextAtlas* m_ScoreLabel = nullptr;
    float m_PanelY = 0.0f;
    float m_Shift = 0.0f;
    bool m_Won = false;
    int m_StarCount = 0;
    engine::CallFunc* m_RemoveCall = nullptr;
    engine::CallFunc* m_AddCall = nullptr;
    engine::CallFunc* m_StarCall = nullptr;
    engine::CallFunc* m_OnCall = nullptr;
    int m_PressedTag = -1;
    DialogPiece m_Piece{{0.03f}};
};
