#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "play/DialogPiece.h"

namespace engine::ui {
class Button;
class TextAtlas;
class TouchGroup;
}  // namespace engine::ui
class PastimeLayer;
class UiDelegate;

// The revive dialog: once per attempt, when the shots run out before the goal, it offers
// three more shots for 10 coins or for a rewarded video, and opens the free-coins dialog.
class BubblesReborn : public engine::Layer {
public:
    static constexpr int kUiZ = 38;
    static constexpr int kFreeTag = 3001;
    static constexpr int kCloseTag = 3007;
    static constexpr int kBuyTag = 3008;
    static constexpr int kCoinsTag = 3010;
    static constexpr int kFreeCoinsTag = 1111;
    static constexpr int kFreeCoinsZ = 23;
    static constexpr int kPrice = 10;
    static constexpr const char* kLayoutPath = "UI/Revive_UI.ExportJson";
    // How long the close waits for the video a revive was asked for (it has no failure call).
    static constexpr float kVideoWaitSeconds = 60.0f;
    static constexpr const char* kShopNotifications[6] = {"shop_close_msg", "shop_099_msg",  "shop_499_msg",
                                                          "shop_999_msg",   "shop_1999_msg", "shop_4999_msg"};

    // Null when the layout cannot be loaded.
    static BubblesReborn* create();
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void shuaxin();
    void FreeGetBubblesBtCallback(engine::Ref* sender, engine::ui::TouchEventType type);
    void scaleAction(engine::ui::TouchEventType type, engine::ui::Widget* widget);
    void normalCallback(engine::Node* node, engine::ui::Widget* button);
    void add3LayerHade(engine::Ref* obj);
    void setDelegate(UiDelegate* delegate) { m_Delegate = delegate; }

    engine::ui::TouchGroup* getUi() const { return m_Ui; }
    engine::ui::Button* getFreeButton() const { return m_FreeBtn; }
    engine::ui::Button* getBuyButton() const { return m_BuyBtn; }
    engine::ui::Button* getCoinsButton() const { return m_CoinsBtn; }
    engine::ui::TextAtlas* getCoinsLabel() const { return m_CoinsLabel; }

private:
    bool findWidgets(engine::ui::Widget* root);
    PastimeLayer* gameScreen() const;
    float restScale(const engine::ui::Widget* widget) const;
    void closeToResult();
    void buyShots();
    void waitForVideo();
    // True while the video asked for can still revive: the close waits.
    bool videoReviveUnderWay() const;
    // The dialog goes without the video's revive: a payment from now on is coins.
    void giveUpVideoRevive();
    void openFreeCoins();

    engine::ui::TouchGroup* m_Ui = nullptr;
    engine::ui::Button* m_FreeBtn = nullptr;
    engine::ui::Button* m_CloseBtn = nullptr;
    engine::ui::Button* m_BuyBtn = nullptr;
    engine::ui::Button* m_CoinsBtn = nullptr;
    engine::ui::Widget* m_AddPic = nullptr;
    engine::ui::TextAtlas* m_CoinsLabel = nullptr;
    UiDelegate* m_Delegate = nullptr;
    bool m_CloseLock = false;
    bool m_WaitingForVideo = false;
    bool m_RefreshLock = true;
    // Set from a button's release until its action is done.
    DialogPiece m_Piece{{0.1f, DialogPiece::kPressedScale, false}};
};
