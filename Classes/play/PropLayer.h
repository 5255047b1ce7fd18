#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "platform/ScreenTags.h"
#include "play/DialogPiece.h"

namespace engine {
class CallFunc;
class LayerColor;
namespace ui {
class Button;
class ImageView;
class Text;
class TextAtlas;
class TouchGroup;
}  // namespace ui
}  // namespace engine
struct SKILLITEMS;

// The props dialog: three bundles of one booster for coins. It hides while the free-coins
// dialog is open over it and reports "buy_xn_nnn_msg" to the game screen when it closes.
class PropLayer : public engine::Layer {
public:
    static constexpr int kDimTag = ScreenTags::kPropsLayout;
    static constexpr int kUiZ = 20;
    static constexpr int kFreeCoinsZ = 10000;
    static constexpr int kCloseTag = 20011;
    static constexpr int kBuyTags[3] = {20012, 20013, 20014};
    static constexpr int kCoinsTag = 1982;
    static constexpr const char* kLayoutPath = "UI/Prop_UI.ExportJson";
    static constexpr const char* kActionFile = "Prop_UI.ExportJson";
    static constexpr const char* kShopNotifications[5] = {"shop_099_msg", "shop_499_msg", "shop_999_msg",
                                                          "shop_1999_msg", "shop_4999_msg"};

    static PropLayer* create();
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void refreshShow();
    void buyBtCallback(engine::Ref* sender, engine::ui::TouchEventType type);
    void scaleAction(engine::ui::TouchEventType type, engine::ui::Widget* widget);
    // k = 1, 2 or 3; false (nothing charged) when the coins are short or there is no bundle.
    bool sureBuy(int bundle);

    void setLayerShow(engine::Ref* obj);
    void setLayerHade(engine::Ref* obj);
    void shopCreateCallBack();
    void buyOverCallBack();
    void enterOkCallBack();
    void setAllWidgetTouchEable(bool on);
    void closelayer(engine::Ref* obj);

    // The integer value of a price text; text that is not a number counts as 0.
    static int priceOf(const std::string& text);

    int getSkillType() const { return m_SkillType; }
    int getSkillCount() const { return m_SkillCount; }
    bool isBuyLocked() const { return m_Piece.isLocked(); }
    engine::ui::Widget* getRoot() const { return m_Root; }

private:
    using CallSlot = engine::CallFunc* PropLayer::*;

    bool findWidgets();
    void makeCallbacks();
    void releaseCallbacks();
    void playUiAction(const char* name, CallSlot slot);
    void startObserving();
    void openFreeCoinsDialog();
    void showBundles(const SKILLITEMS* offer);
    void enableBuyButtons(const SKILLITEMS* offer, int coins);
    void showCoinsButton();
    void showNotice();

    int m_SkillType = 0;
    int m_SkillCount = 0;
    engine::ui::Widget* m_Root = nullptr;
    engine::ui::TouchGroup* m_Ui = nullptr;
    engine::LayerColor* m_Dim = nullptr;
    engine::ui::Button* m_CloseButton = nullptr;
    engine::ui::Button* m_BuyButtons[3] = {};
    engine::ui::Button* m_CoinsButton = nullptr;
    engine::ui::Widget* m_AddMark = nullptr;
    engine::ui::ImageView* m_BundlePics[3] = {};
    engine::ui::TextAtlas* m_PriceLabels[3] = {};
    engine::ui::TextAtlas* m_CoinsLabel = nullptr;
    engine::ui::Text* m_Notice = nullptr;
    int m_PressedTag = 2023;
    DialogPiece m_Piece{{0.03f}};
    engine::CallFunc* m_BuyOverCall = nullptr;
    engine::CallFunc* m_ShopCreateCall = nullptr;
    engine::CallFunc* m_EnterOkCall = nullptr;
};
