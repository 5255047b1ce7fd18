#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "play/DialogPiece.h"

namespace engine::ui {
class Button;
class CheckBox;
class TouchGroup;
}  // namespace engine::ui
class UiDelegate;

// The welcome page, the main scene's first page: play, the music and sound switches, like
// and share. A ticked switch box means that switch is off.
class alohaLayer : public engine::Layer {
public:
    static constexpr int kPlayTag = 19991;
    static constexpr int kLikeTag = 19993;
    static constexpr int kShareTag = 19995;
    static constexpr int kMusicBoxTag = 19997;
    static constexpr int kSoundBoxTag = 19998;
    static constexpr const char* kLayoutPath = "UI/Main_UI.ExportJson";
    static constexpr const char* kBackground = "other/bg_main.jpg";

    static alohaLayer* create();
    // The page's pictures (background, floating bubbles, layout), for a loading screen.
    static std::vector<std::string> pictures();
    // Renders the layout's texts into the labels' cache, for a loading screen.
    static void prerenderTexts();
    alohaLayer();
    ~alohaLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual void refreshShow() {}
    void welcomeBtCallback(engine::Ref* sender, engine::ui::TouchEventType type);
    void scaleAction(engine::ui::TouchEventType type, engine::ui::Widget* widget);
    void normalCallback(engine::Node* node, engine::ui::Widget* button);
    void enterOkCallBack();
    void callStartRewardAwaken(float dt);
    void cleanActFlag(engine::Ref* obj);
    void setDelegate(UiDelegate* delegate) { m_Delegate = delegate; }

    engine::ui::TouchGroup* getUi() const { return m_Ui; }
    engine::ui::CheckBox* getMusicBox() const { return m_MusicBox; }
    engine::ui::CheckBox* getSoundBox() const { return m_SoundBox; }
    bool isTouchLocked() const { return m_Piece.isLocked(); }
    // The short thank-you line shown after Like or Share (tag kNoteTag), so a tap shows an
    // answer even where the platform opens nothing (the desktop).
    static constexpr int kNoteTag = 19990;
    static const char* noteFor(int buttonTag);

private:
    void addBackground();
    void loadLayout();
    void keepBubblesOffTheLayout();
    void showNote(const char* words);
    void showPromotionIcon();
    void setButtonsTouchable(bool on);
    void syncSwitchBoxes();

    engine::ui::TouchGroup* m_Ui = nullptr;
    class FloatingBubbles* m_Bubbles = nullptr;
    engine::ui::Button* m_PlayBtn = nullptr;
    engine::ui::Button* m_LikeBtn = nullptr;
    engine::ui::Button* m_ShareBtn = nullptr;
    engine::ui::CheckBox* m_MusicBox = nullptr;
    engine::ui::CheckBox* m_SoundBox = nullptr;
    UiDelegate* m_Delegate = nullptr;
    DialogPiece m_Piece{{0.1f, DialogPiece::kPressedScale, false}};
};
