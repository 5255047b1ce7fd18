/*
 * Sells three bundles of one booster for coins in a dialog that animates in and out. init loads
 * the layout and finds the widgets; the "Add" animation ends in enterOkCallBack, which turns
 * touches on, and a press reaches buyBtCallback. Closing or buying locks the dialog and plays
 * "Remove", whose end reaches buyOverCallBack and takes the layer out of the tree. Opening the
 * free-coins dialog also plays "Remove", but ends in shopCreateCallBack, which merely hides the
 * content until a notification brings it back through setLayerShow. The CallFunc slots that link
 * animations to their follow-up are filled in init or onEnter and emptied in onExit.
 */
#include "PropLayer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "data/UiConfig.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/render/Autoreleased.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TouchGroup.h"
#include "play/Navigator.h"
#include "platform/OpJni.h"
#include "state/GlobalData.h"
#include "state/SoundControl.h"

using engine::ui::TouchEventType;

namespace {


void playEffect(const char* name) { SoundControl::sharedSoundControl()->playEffect(name); }

// Entry t of a fresh copy of the "skillitems" list, or nothing when there is no such entry.
bool offerFor(int booster, SKILLITEMS& offer) {
    const std::vector<SKILLITEMS> items = UiConfig::getInstance()->skillItems;
    if (booster < 0 || booster >= static_cast<int>(items.size())) return false;
    offer = items[static_cast<size_t>(booster)];
    return true;
}

template <typename T>
T* seek(engine::Node* root, const char* name) {
    return dynamic_cast<T*>(engine::ui::Helper::seekWidgetByName(root, name));
}

}  // namespace

PropLayer* PropLayer::create() {
    return engine::makeAutoreleased<PropLayer>([](PropLayer* layer) { return layer->init(); });
}

// Reads an optional sign and the leading digits, then stops: " 120" gives 120, "-5" gives -5 and
// "1,200" gives 1.
int PropLayer::priceOf(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so value stays far below the long long limit; "2147483648"
        // returns INT_MAX, and the same digits after a minus return INT_MIN.
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

bool PropLayer::init() {
    if (!Layer::init()) return false;
    m_Dim = DialogPiece::addDim(this);
    m_Dim->setTag(kDimTag);
    playEffect("target");
    m_Ui = engine::ui::TouchGroup::create();
    m_Root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayoutPath);
    if (!m_Ui || !m_Root) return false;
    m_Ui->addWidget(m_Root);
    engine::Director::getInstance()->getScreenShape().centreLayout(m_Root);
    addChild(m_Ui, kUiZ);
    // From here on the close, buy, picture and price pointers are non-null; refreshShow and
    // setAllWidgetTouchEable use them unchecked, so they must come after this test.
    if (!findWidgets()) return false;
    makeCallbacks();
    refreshShow();
    setAllWidgetTouchEable(false);
    return true;
}

bool PropLayer::findWidgets() {
    const char* buyNames[3] = {"btn_buy_1", "btn_buy_3", "btn_buy_9"};
    const char* picNames[3] = {"item_a", "item_b", "item_c"};
    const char* priceNames[3] = {"AtlasLabel_1", "AtlasLabel_3", "AtlasLabel_9"};
    m_CloseButton = seek<engine::ui::Button>(m_Root, "item_btn_close");
    m_CoinsButton = seek<engine::ui::Button>(m_Root, "btn_coins");
    m_AddMark = engine::ui::Helper::seekWidgetByName(m_Root, "btn_add");
    m_CoinsLabel = seek<engine::ui::TextAtlas>(m_Root, "AtlasLabel_coins");
    m_Notice = seek<engine::ui::Text>(m_Root, "item_text");
    // The coin label and the notice are left out of the test: the dialog works without them, and
    // refreshShow checks both for null.
    bool complete = m_CloseButton && m_CoinsButton && m_AddMark;
    for (int k = 0; k < 3; ++k) {
        m_BuyButtons[k] = seek<engine::ui::Button>(m_Root, buyNames[k]);
        m_BundlePics[k] = seek<engine::ui::ImageView>(m_Root, picNames[k]);
        m_PriceLabels[k] = seek<engine::ui::TextAtlas>(m_Root, priceNames[k]);
        complete = complete && m_BuyButtons[k] && m_BundlePics[k] && m_PriceLabels[k];
    }
    if (!complete) {
        engine::logLine("PROPS", "%s lacks a widget the dialog needs", kLayoutPath);
        return false;
    }
    // All five buttons share buyBtCallback, which tells them apart by the tag set here, so these
    // tags must stay distinct.
    auto listen = [this](engine::ui::Widget* w, int tag) {
        w->setTag(tag);
        w->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { buyBtCallback(s, t); });
    };
    listen(m_CloseButton, kCloseTag);
    for (int k = 0; k < 3; ++k) listen(m_BuyButtons[k], kBuyTags[k]);
    listen(m_CoinsButton, kCoinsTag);
    return true;
}

// Fills empty slots and leaves full ones, so init, onEnter and setLayerHade can all call it
// without retaining a second action.
void PropLayer::makeCallbacks() {
    auto make = [this](void (PropLayer::*method)()) {
        engine::CallFunc* call = engine::CallFunc::create([this, method] { (this->*method)(); });
        call->retain();
        return call;
    };
    if (!m_BuyOverCall) m_BuyOverCall = make(&PropLayer::buyOverCallBack);
    if (!m_ShopCreateCall) m_ShopCreateCall = make(&PropLayer::shopCreateCallBack);
    if (!m_EnterOkCall) m_EnterOkCall = make(&PropLayer::enterOkCallBack);
}

void PropLayer::releaseCallbacks() {
    for (CallSlot slot : {&PropLayer::m_BuyOverCall, &PropLayer::m_ShopCreateCall, &PropLayer::m_EnterOkCall}) {
        if (this->*slot) (this->*slot)->release();
        // A null slot tells the end callback in playUiAction to do nothing and lets makeCallbacks
        // build a new action later.
        this->*slot = nullptr;
    }
}

// The end callback runs the retained action of the slot, if the dialog still has it.
void PropLayer::playUiAction(const char* name, CallSlot slot) {
    // The slot is read when the animation ends, not when it starts, so an onExit in between
    // cancels the follow-up.
    m_Piece.playAction(kActionFile, name, [this, slot] {
        if (!(this->*slot)) return;
        // buyOverCallBack removes the layer from its parent, which can drop the last reference;
        // the guard keeps this object alive until the call returns.
        engine::RefGuard<PropLayer> keep(this);
        (this->*slot)->update(1.0f);
    });
}

void PropLayer::onEnter() {
    Layer::onEnter();
    makeCallbacks();
    startObserving();
}

// Hiding and showing arrive as notifications. GlobalData posts the five shop names after a pack is
// credited, so the refresh in setLayerShow reads the new balance.
void PropLayer::startObserving() {
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, "create_shop_layer", [this](engine::Ref* o) { setLayerHade(o); });
    centre->addObserver(this, "shop_close_msg", [this](engine::Ref* o) { setLayerShow(o); });
    for (const char* name : kShopNotifications) {
        centre->addObserver(this, name, [this](engine::Ref* o) { setLayerShow(o); });
    }
}

void PropLayer::onEnterTransitionDidFinish() {
    // Read before the base class runs, since the base may set it; later calls then do not replay
    // the opening.
    const bool first = !m_transitionFinished;
    Layer::onEnterTransitionDidFinish();
    if (first) setLayerShow(nullptr);
}

void PropLayer::onExit() {
    releaseCallbacks();
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

// Also copies the chosen booster into m_SkillType, which sureBuy uses later, so what is sold is
// what was last shown.
void PropLayer::refreshShow() {
    const int coins = GlobalData::sharedGlobalData()->GetUserGold();
    m_SkillType = GlobalData::sharedGlobalData()->getBuySkillType();
    m_SkillCount = std::max(0, GlobalData::sharedGlobalData()->GetXXSkillNum(m_SkillType));
    SKILLITEMS offer;
    const bool known = offerFor(m_SkillType, offer);
    showBundles(known ? &offer : nullptr);
    enableBuyButtons(known ? &offer : nullptr, coins);
    showCoinsButton();
    if (m_CoinsLabel) m_CoinsLabel->setStringValue(std::to_string(coins));
    if (m_Notice) showNotice();
}

void PropLayer::showBundles(const SKILLITEMS* offer) {
    for (int k = 0; k < 3; ++k) {
        if (!offer) {
            m_PriceLabels[k]->setStringValue("");
            continue;
        }
        const SKILLIT& bundle = offer->param[k];
        m_BundlePics[k]->loadTexture(bundle.picpath);
        m_BundlePics[k]->setScale(bundle.scal);
        m_PriceLabels[k]->setStringValue(bundle.goldstr);
    }
}

void PropLayer::enableBuyButtons(const SKILLITEMS* offer, int coins) {
    for (int k = 0; k < 3; ++k) {
        m_BuyButtons[k]->setEnabled(false);
        // A balance equal to the price is enough: 120 coins enable a bundle marked "120", 119 do
        // not. This follows the price text, while sureBuy charges goldnumber, so the configuration
        // must keep the two equal.
        if (offer && coins >= priceOf(offer->param[k].goldstr)) m_BuyButtons[k]->setEnabled(true);
    }
}

void PropLayer::showCoinsButton() {
    const bool canEarn = OpJni::callIsVideoReady() || OpJni::hasOffer();
    m_CoinsButton->setEnabled(canEarn);
    m_AddMark->setVisible(canEarn);
}

void PropLayer::showNotice() {
    for (const BUYNOTICE& notice : UiConfig::getInstance()->buyNotices) {
        // There is no break, so the last matching notice wins; without a match the old text stays.
        if (notice.skillth != m_SkillType) continue;
        m_Notice->setText(notice.noticestr);
        m_Notice->setFontSize(static_cast<float>(notice.fontsize));
    }
}

void PropLayer::buyBtCallback(engine::Ref* sender, TouchEventType type) {
    // Set by a purchase or by closing, this lock drops further presses while "Remove" plays, so
    // nothing is bought twice.
    if (m_Piece.isLocked()) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    scaleAction(type, widget);
    if (type != TouchEventType::ENDED) return;
    m_PressedTag = widget->getTag();
    if (m_PressedTag == kCloseTag) {
        // Closing: no further press may book or reopen anything while "Remove" plays.
        m_Piece.lock();
        playEffect("btn");
        playUiAction("Remove", &PropLayer::m_BuyOverCall);
    } else if (m_PressedTag == kCoinsTag) {
        openFreeCoinsDialog();
    } else {
        for (int k = 0; k < 3; ++k) {
            // Tag 20013 is k = 1, so sureBuy(2) sells param[1]. A refused purchase plays no
            // animation and leaves the dialog open.
            if (m_PressedTag == kBuyTags[k] && sureBuy(k + 1)) playUiAction("Remove", &PropLayer::m_BuyOverCall);
        }
    }
}

void PropLayer::openFreeCoinsDialog() {
    // Hiding without a dialog on top would leave nothing to show this one again.
    engine::Node* dialog = Navigator::current().freeCoinsDialog(nullptr);
    if (!dialog) {
        engine::logLine("PROPS", "no free-coins dialog to open; btn_coins does nothing");
        return;
    }
    engine::NotificationCenter::getInstance()->postNotification("create_shop_layer");
    addChild(dialog, kFreeCoinsZ);
}

void PropLayer::scaleAction(TouchEventType type, engine::ui::Widget* widget) { m_Piece.scaleAction(type, widget); }

bool PropLayer::sureBuy(int bundle) {
    SKILLITEMS offer;
    if (bundle < 1 || bundle > 3 || !offerFor(m_SkillType, offer)) return false;
    const SKILLIT& b = offer.param[bundle - 1];
    GlobalData* global = GlobalData::sharedGlobalData();
    // Checked again at the time of sale, since the buttons show the balance of the last refresh.
    // Failing here, before the lock, leaves the dialog usable.
    if (global->GetUserGold() < b.goldnumber) return false;
    m_Piece.lock();
    playEffect("buy");
    global->SetXXSkillNum(m_SkillType, b.beishunumber);
    // Widened before negation, so that no int value can overflow.
    global->AddUserGold(-static_cast<long long>(b.goldnumber));
    return true;
}

void PropLayer::setLayerShow(engine::Ref*) {
    m_Root->setVisible(true);
    m_Dim->setVisible(true);
    refreshShow();
    playUiAction("Add", &PropLayer::m_EnterOkCall);
}

void PropLayer::setLayerHade(engine::Ref*) {
    if (!m_ShopCreateCall) makeCallbacks();
    playUiAction("Remove", &PropLayer::m_ShopCreateCall);
}

void PropLayer::shopCreateCallBack() {
    // Hides the layout and the dimmer rather than the layer itself, because the free-coins dialog
    // is a child of this layer and would vanish with it.
    m_Root->setVisible(false);
    m_Dim->setVisible(false);
    refreshShow();
}

void PropLayer::buyOverCallBack() {
    if (m_PressedTag == kCloseTag || m_PressedTag == kBuyTags[0] || m_PressedTag == kBuyTags[1] ||
        m_PressedTag == kBuyTags[2]) {
        engine::NotificationCenter::getInstance()->postNotification("buy_xn_nnn_msg");
    }
    removeFromParent();
}

void PropLayer::enterOkCallBack() { setAllWidgetTouchEable(true); }

void PropLayer::setAllWidgetTouchEable(bool on) {
    m_CloseButton->setTouchEnabled(on);
    for (int k = 0; k < 3; ++k) {
        m_BuyButtons[k]->setTouchEnabled(on);
        m_BundlePics[k]->setTouchEnabled(on);
    }
}

void PropLayer::closelayer(engine::Ref*) { removeFromParent(); }
