#pragma once

#include <cstdint>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "platform/ScreenTags.h"
#include "play/DialogPiece.h"

namespace engine::ui {
class Button;
class TouchGroup;
}  // namespace engine::ui
class UiDelegate;

// The free-coins dialog: sends the player to a rewarded video or an offer wall. It stays
// open while a video plays; the free-coins popup refreshes it after crediting a reward.
class TaskLayer : public engine::Layer {
public:
    static constexpr int kTag = ScreenTags::kTaskLayer;
    static constexpr int kUiZ = 35;
    static constexpr int kTouchPriority = -1280;
    static constexpr int kFreeTag = 3001;
    static constexpr int kOfferTag = 3002;
    static constexpr int kCloseTag = 3003;
    static constexpr const char* kLayoutPath = "UI/VideoOffer_UI.ExportJson";
    static constexpr const char* kActionFile = "VideoOffer_UI.ExportJson";
    static constexpr const char* kCloseNotification = "free_coins_close_msg";
    static constexpr const char* kShopCloseNotification = "shop_close_msg";
    // The object posted with "shop_close_msg"; observers compare it, never dereference it.
    static constexpr intptr_t kShopCloseMarker = 2;

    // Null when the layout cannot be loaded: without it the dialog could not be closed.
    static TaskLayer* create();
    TaskLayer();
    ~TaskLayer() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    virtual void refreshShow();
    void freeCoinsLayerBtCallback(engine::Ref* sender, engine::ui::TouchEventType type);
    void scaleAction(engine::ui::TouchEventType type, engine::ui::Widget* widget);
    void normalCallback(engine::Node* node, engine::ui::Widget* button);
    void setOverCallBack();
    void enterOkCallBack();
    void guanBilayer(engine::Ref* obj);
    void setDelegate(UiDelegate* delegate) { m_Delegate = delegate; }

    engine::ui::Button* getFreeButton() const { return m_FreeBtn; }
    engine::ui::Button* getOfferButton() const { return m_OfferBtn; }
    engine::ui::Button* getCloseButton() const { return m_CloseBtn; }
    bool isTouchLocked() const { return m_Piece.isLocked(); }

private:
    bool findButtons();
    void playUiAction(const char* name, void (TaskLayer::*callback)());

    engine::ui::TouchGroup* m_Ui = nullptr;
    engine::ui::Button* m_FreeBtn = nullptr;
    engine::ui::Button* m_OfferBtn = nullptr;
    engine::ui::Button* m_CloseBtn = nullptr;
    UiDelegate* m_Delegate = nullptr;
    DialogPiece m_Piece{{0.1f, DialogPiece::kPressedScale, false}};
};
