#pragma once

#include <string>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "platform/ScreenTags.h"
#include "play/DialogPiece.h"

namespace engine {
class Armature;
namespace ui {
class Button;
class TouchGroup;
}  // namespace ui
}  // namespace engine

// The gift box shown before a level above 5: a tap on the gift draws 1, 3 or 5 extra shots
// for the coming level; every later draw of the run has better odds.
class givingLayer : public engine::Layer {
public:
    static constexpr int kTag = ScreenTags::kGiftBox;
    static constexpr int kZOrder = 500;
    static constexpr int kGiftTag = ScreenTags::kGiftBoxGift;
    static constexpr int kCloseTag = 99;
    static constexpr int kPlayTag = 100;
    static constexpr int kGetAdTag = 101;
    static constexpr int kUiZ = 23;
    static constexpr int kHolderZ = 50;
    static constexpr int kMenuZ = 20;
    static constexpr int kBurstZ = 600;
    static constexpr int kGiftPictureZ = 500;
    static constexpr int kTouchPriority = -1260;
    static constexpr const char* kLayoutPath = "UI/Gift_UI.ExportJson";
    static constexpr const char* kAnimationFile = "FX_Bubble/fx_libaohe1/fx_libaohe1.ExportJson";
    static constexpr const char* kAnimation = "fx_libaohe1";

    // Draws made in this run, and whether a tap on the gift may draw; never reset.
    static int click_time;
    static bool Can_click_refresh;

    // The shots of a draw r in 0..98 at the k-th draw of the run (k from 0).
    static int shotsForDraw(int r, int k);
    static const char* pictureForShots(int shots);

    static givingLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void shopBtCallback(engine::Ref* sender, engine::ui::TouchEventType type);
    void scaleAction(engine::ui::TouchEventType type, engine::ui::Widget* widget);
    void DoNothing(engine::Ref* sender);
    void refreshBtn(engine::Ref* sender);
    void palyGiftAnimation();
    void CreateGift(engine::Ref* sender);
    void movementCallback(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);
    void toPlayGame(engine::Ref* sender);
    void closeGiftBox(engine::Ref* sender);

    float getGiftY() const { return giftY; }
    engine::ui::TouchGroup* getUi() const { return m_Ui; }
    engine::ui::Button* getPlayButton() const { return m_PlayBtn; }
    engine::ui::Button* getAdButton() const { return m_GetAdBtn; }

private:
    bool buildUi();
    void findButtons();
    void addClosedGift();
    engine::Armature* makeGiftAnimation(const char* movement);

    engine::ui::TouchGroup* m_Ui = nullptr;
    engine::ui::Button* m_PlayBtn = nullptr;
    engine::ui::Button* m_GetAdBtn = nullptr;
    engine::ui::Button* m_CloseBtn = nullptr;
    float giftY = 0.0f;
    float m_GiftHeight = 0.0f;
    DialogPiece m_Piece{{0.03f}};
    bool m_Built = false;
};
