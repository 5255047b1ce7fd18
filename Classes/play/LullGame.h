#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "play/DialogPiece.h"

namespace engine {
class CallFunc;
namespace ui {
class Button;
class CheckBox;
class TouchGroup;
}  // namespace ui
}  // namespace engine
class PastimeLayer;

// The pause dialog: back to the map, restart, resume, and the music and effects switches.
// It talks to the game screen by notifications and clears the screen's pointer to it when
// it leaves.
class LullGame : public engine::Layer {
public:
    static constexpr int kUiZ = 21;
    static constexpr int kMenuTag = 2021;
    static constexpr int kRestartTag = 2022;
    static constexpr int kResumeTag = 2023;
    static constexpr int kMusicBoxTag = 2024;
    static constexpr int kSoundBoxTag = 2025;
    static constexpr const char* kLayoutPath = "UI/Paused_UI.ExportJson";
    static constexpr const char* kActionFile = "Paused_UI.ExportJson";
    static constexpr float kAdDelay = 0.5f;

    static LullGame* create();
    void setGameLayer(PastimeLayer* layer) { m_GameLayer = layer; }
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    virtual void refreshShow() {}

    void pauseBtCallback(engine::Ref* sender, engine::ui::TouchEventType type);
    void scaleAction(engine::ui::TouchEventType type, engine::ui::Widget* widget);
    void enterOkCallBack();
    void pauseOverCallBack();
    void callAd(float dt);
    void setAllWidgetTouchEable(bool on);

    // The y offset that puts "paused_panel" (at y `panelY` in the layout) where the dialog
    // wants it on a visible area `visibleHeight` high.
    static float groupOffsetY(float panelY, float visibleHeight);

    bool isLocked() const { return m_Piece.isLocked(); }
    engine::ui::TouchGroup* getUi() const { return m_Ui; }

private:
    bool findWidgets(engine::ui::Widget* root);
    void placePanel(engine::ui::Widget* root);
    void makeCallbacks();
    void released(engine::ui::Widget* widget);
    void leaveWith(const char* notification);
    void forgetMe();

    engine::CallFunc* m_CloseCall = nullptr;
    int m_PressedTag = -1;
    PastimeLayer* m_GameLayer = nullptr;
    engine::ui::TouchGroup* m_Ui = nullptr;
    engine::ui::Button* m_MenuButton = nullptr;
    engine::ui::CheckBox* m_MusicBox = nullptr;
    engine::ui::CheckBox* m_SoundBox = nullptr;
    engine::ui::Button* m_RestartButton = nullptr;
    engine::ui::Button* m_ResumeButton = nullptr;
    engine::CallFunc* m_OpenCall = nullptr;
    DialogPiece m_Piece{{0.03f, DialogPiece::kPressedScale, false}};
};
