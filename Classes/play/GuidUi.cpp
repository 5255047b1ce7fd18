/*
 * Walks the player through a level's tutorial pages and reports through UserData's setIsYingdaoEnd
 * when that is over: false from init on, true once the overlay goes. Each tap on the skip picture
 * raises m_Page and calls refreshShow, which shows the next page, switches to the finger or starts
 * the closing animation. The overlay ends by one of two routes: guidFingerCallback after the last
 * page, or closeGuidCallback when the first shot is announced. m_Finished keeps the two apart, so
 * it has to be set before the closing animation starts.
 */
#include "GuidUi.h"

#include <vector>

#include "data/UiConfig.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/render/Autoreleased.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutPictures.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchGroup.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

using engine::ui::TouchEventType;

namespace {

// The overlay dims the board less than a dialog: the tutorial points at it.
constexpr unsigned char kDimOpacity = 50;

}  // namespace

GuidUi* GuidUi::create() {
    return engine::makeAutoreleased<GuidUi>([](GuidUi* layer) { return layer->init(); });
}

bool GuidUi::init() {
    if (!Layer::init()) return false;
    UserData::sharedUserData()->setIsYingdaoEnd(false);
    DialogPiece::addDim(this, kDimOpacity);
    m_Ui = engine::ui::TouchGroup::create();
    m_Root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayoutPath);
    if (!m_Ui || !m_Root) return false;
    m_Ui->addWidget(m_Root);
    engine::Director::getInstance()->getScreenShape().centreLayout(m_Root);
    addChild(m_Ui);
    m_Notice = dynamic_cast<engine::ui::Text*>(widget("guid_notice"));
    if (engine::ui::Widget* skip = widget("guid_skip_pic")) {
        skip->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { pannelTouchEvent(s, t); });
        // The layout's own scale is kept as the rest size for the press effect, so a skip picture
        // that is not drawn at 1.0 returns to its proper size.
        m_SkipScale = skip->getScale();
    }
    // Needed before refreshShow, which picks the pages by level.
    m_Level = UserData::sharedUserData()->currentLevel;
    // Registered before refreshShow because the very first page may already be the finger page,
    // and showFinger creates the armature by name.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kFingerFile);
    refreshShow();
    return true;
}

std::vector<std::string> GuidUi::pictures() {
    std::vector<std::string> paths = engine::ui::LayoutPictures::ofAsset(kLayoutPath);
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    armatures->addArmatureFileInfo(kFingerFile);
    for (const std::string& path : armatures->picturesOf("tutorialFinger")) paths.push_back(path);
    return paths;
}

engine::ui::Widget* GuidUi::widget(const char* name) const {
    return engine::ui::Helper::seekWidgetByName(m_Root, name);
}

void GuidUi::onEnterTransitionDidFinish() {
    // Read before the base class call, so that a repeated call neither adds a second observer nor
    // replays the opening animation.
    const bool first = !m_transitionFinished;
    Layer::onEnterTransitionDidFinish();
    if (!first) return;
    engine::NotificationCenter::getInstance()->addObserver(this, kShotNotification,
                                                           [this](engine::Ref* o) { closeGuidCallback(o); });
    m_Piece.playAction(kActionFile, "Add");
}

void GuidUi::onExit() {
    // The observer's lambda holds a bare this, so it must not outlive the layer's time on stage.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

// Shows page m_Page, counted from 0. With three pages the third tap makes m_Page 3, which is past
// the end, so the overlay finishes; a level with no pages finishes at once.
void GuidUi::refreshShow() {
    const std::vector<GUIDITEM> pages = UiConfig::getInstance()->getGuidPicArray(m_Level).picarray;
    if (m_Page >= static_cast<int>(pages.size())) {
        m_Finished = true;
        m_Piece.playAction(kActionFile, "Remove", [this] { guidFingerCallback(this, nullptr); });
        return;
    }
    const GUIDITEM& page = pages[static_cast<size_t>(m_Page)];
    // The finger page has no caption or picture of its own, so it bypasses the code below.
    if (page.picname == kFingerPage) {
        showFinger();
        return;
    }
    if (m_Notice) {
        m_Notice->setText(page.noticestr);
        m_Notice->setFontSize(static_cast<float>(page.fontsize));
    }
    setPicVisible(page.picname);
}

// Turns the overlay from a page viewer into a pointer over the board. The pictures are hidden and
// the panels stop taking touches so that the player can shoot; from here the shot notification is
// what closes the overlay.
void GuidUi::showFinger() {
    for (const char* name : {"guid_main_pannel_pic", "guid_skip_pic", "guid_finger_flag"}) {
        if (engine::ui::Widget* w = widget(name)) w->setVisible(false);
    }
    for (const char* name : {"guid_main_pannel", "guid_pannal_root"}) {
        if (engine::ui::Widget* w = widget(name)) w->setTouchEnabled(false);
    }
    if (auto* panel = dynamic_cast<engine::ui::Layout*>(widget("guid_main_pannel"))) {
        panel->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::NONE);
    }
    // A repeated call reuses the finger already on screen instead of stacking another one.
    if (m_Finger) return;
    m_Finger = engine::Armature::create("tutorialFinger");
    if (!m_Finger) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_Finger->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(m_Finger);
    m_Finger->getAnimation()->play("add");
}

// Hides the pictures of every configured tutorial, not just this level's, since they all live in
// one layout, and then shows the one asked for. A name without a widget leaves them all hidden.
void GuidUi::setPicVisible(std::string name) {
    for (const GUIDPARAM& tutorial : UiConfig::getInstance()->guidParams) {
        for (const GUIDITEM& page : tutorial.picarray) {
            if (page.picname == kFingerPage) continue;
            if (engine::ui::Widget* w = widget(page.picname.c_str())) w->setVisible(false);
        }
    }
    if (engine::ui::Widget* w = widget(name.c_str())) w->setVisible(true);
}

void GuidUi::pannelTouchEvent(engine::Ref* sender, TouchEventType type) {
    auto* skip = dynamic_cast<engine::ui::Widget*>(sender);
    // Once the last page is passed the overlay is closing; taps no longer count.
    if (!skip || m_Finished) return;
    m_Piece.scaleAction(type, skip, m_SkipScale);
    if (type == TouchEventType::ENDED) {
        SoundControl::sharedSoundControl()->playEffect("btn");
        ++m_Page;
        refreshShow();
    }
}

void GuidUi::closeGuidCallback(engine::Ref*) {
    // Removal from the parent may drop the last reference, so the guard keeps the layer alive
    // until the method returns.
    engine::RefGuard<GuidUi> keep(this);
    engine::ui::ActionManagerEx::getInstance()->stopActionByName(kActionFile, "Add");
    // The closing animation is already running and guidFingerCallback will do the removal and set
    // the flag.
    if (m_Finished) return;
    if (m_Finger) {
        m_Finger->stopAllActions();
        m_Finger->removeFromParent();
        m_Finger = nullptr;
    }
    removeFromParent();
    UserData::sharedUserData()->setIsYingdaoEnd(true);
}

void GuidUi::guidFingerCallback(engine::Node*, void*) {
    engine::RefGuard<GuidUi> keep(this);
    removeFromParent();
    UserData::sharedUserData()->setIsYingdaoEnd(true);
}
