/*
 * Runs the front end from loading to page changes. Creation puts up a loading picture and
 * schedules three things: the load itself, a repeated check for its end, and the decoding of the
 * first page's pictures in small shares. When the check sees the load done, it stops all of them
 * and opens the requested page. From then on pages report codes back here, and this layer swaps
 * them or calls the platform. The pointers to the welcome page, level map and dialog record what
 * is open and decide what the back key does.
 */
#include "frontend/MajorScene.h"

#include <string>
#include <vector>

#include "data/DownPapawData.h"
#include "data/PapawData.h"
#include "data/UpPapawData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GUIReader.h"
#include "frontend/GameApplication.h"
#include "frontend/RolllLevelLayer.h"
#include "frontend/StressingLayer.h"
#include "frontend/alohaLayer.h"
#include "platform/OpJni.h"
#include "play/Navigator.h"
#include "state/SoundControl.h"

namespace {

const char* const kLoadFinishedKey = "loadFinishedCall";
const char* const kLoadJsonKey = "loadJson";
const char* const kDecodeKey = "decodePictures";
// The load runs in one go and blocks its frame, so this wait gives the loading picture time to
// appear first.
constexpr float kLoadJsonDelay = 0.2f;
constexpr float kLoadCheckSeconds = 0.1f;

const char* const kEffectFiles[] = {
    "FX_Maoqiu/fx_maoqiu_hong/fx_maoqiu_hong.ExportJson",
    "FX_Maoqiu/fx_maoqiu_huang/fx_maoqiu_huang.ExportJson",
    "FX_Maoqiu/fx_maoqiu_lan/fx_maoqiu_lan.ExportJson",
    "FX_Skill/fx_fireball/fx_fireball.ExportJson",
    "FX_Skill/fx_zhadan/fx_zhadan.ExportJson",
    "FX_Skill/fx_caiqiu/fx_caiqiu.ExportJson",
    "FX_Skill/fx_tube/fx_tube.ExportJson",
    "FX_Skill/fx_shandianEnd/fx_shandianEnd.ExportJson",
    "FX_Skill/fx_glowEnd/fx_glowEnd.ExportJson",
    "FX_Bubble/fx_pop/fx_pop.ExportJson",
    "oldEffect/lightball/lightball.ExportJson",
    "oldEffect/fx_coin/fx_coin.ExportJson",
};

// A page that reports its own end may be freed by us while its callback still runs.
void keepUntilFrameEnd(engine::Node* node) {
    // The extra reference is handed to the autorelease pool, so it is given back without a
    // matching release by the caller.
    node->retain();
    node->autorelease();
}

}  // namespace

engine::Scene* MajorScene::scene(int page) {
    // This must come before the layer is made, because the layer's init already lays out the
    // loading picture by the window size.
    GameApplication::applyPendingFrame();
    engine::Scene* holder = engine::Scene::create();
    // If the layer can't be made, the caller still gets a scene, only an empty one.
    if (MajorScene* layer = create(page)) holder->addChild(layer);
    return holder;
}

MajorScene* MajorScene::create(int page) { return engine::createWithInit<MajorScene>(page); }

bool MajorScene::init(int firstPage) {
    if (!engine::Layer::init()) return false;
    // Kept for later: the load and the check both read it after init has returned.
    page = firstPage;
    loaded = false;
    welcomeLayer = nullptr;
    levelMapLayer = nullptr;
    taskLayer = nullptr;
    if (engine::Node* background =
            StressingLayer::addLoadingPicture(this, engine::Director::getInstance()->getWinSize())) {
        background->setTag(kLoadingBackgroundTag);
    }
    // Checks that fire before the load has run find `loaded` false and return, so this can start
    // ahead of it.
    schedule([this](float dt) { loadFinishedCall(dt); }, kLoadFinishedKey, kLoadCheckSeconds);
    setKeypadEnabled(true);
    setTag(kTag);
    scheduleOnce([this](float dt) { loadJson(dt); }, kLoadJsonDelay, kLoadJsonKey);
    // The page opens on the first check after loading: its pictures decode a few in each
    // frame until then, so that the frame that builds it decodes none.
    std::vector<std::string> pictures;
    if (page == kPageWelcome) pictures = alohaLayer::pictures();
    if (page == kPageLevelMap) pictures = RolllLevelLayer::pictures();
    // The time given is 0.2 + 0.1 = 0.3 seconds, the load's delay plus one check.
    m_Pictures.start(pictures, kLoadJsonDelay + kLoadCheckSeconds);
    schedule([this](float dt) {
        // A result of 0 ends the per-frame calls; otherwise they last until loadFinishedCall stops
        // everything.
        if (m_Pictures.decodeShare(dt) == 0) unschedule(kDecodeKey);
    }, kDecodeKey);
    return true;
}

void MajorScene::loadJson(float) { doLoadJson(); }

void MajorScene::registerAnimationFiles(const std::string& animFile, int animCount) {
    for (const std::string& file : PapawData::animationFiles(animFile, animCount)) {
        engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
}

// Each table is filled before its rows are read for animation files. The effects that belong to no
// table row are registered last from the fixed list.
void MajorScene::loadTablesAndAnimations() {
    PapawData::SharedBubbleDate()->initData();
    DownPapawData::SharedDownDate()->initData();
    UpPapawData::SharedUpDate()->initData();
    for (const BUBBLE_DATA& row : PapawData::SharedBubbleDate()->GetBubbleDate()) {
        registerAnimationFiles(row.animFile, row.animCount);
    }
    for (const Down_Ddata& row : DownPapawData::SharedDownDate()->GetDownDate()) {
        registerAnimationFiles(row.animFile, row.animCount);
    }
    for (const Up_Ddata& row : UpPapawData::SharedUpDate()->GetUpDate()) {
        registerAnimationFiles(row.animFile, row.animCount);
    }
    for (const char* file : kEffectFiles) engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
}

void MajorScene::doLoadJson() {
    loadTablesAndAnimations();
    // The loading screen waits anyway: the welcome page's texts render now rather than in
    // the frame that opens it (its pictures decode a few in each frame, from init).
    if (page == kPageWelcome) alohaLayer::prerenderTexts();
    SoundControl::sharedSoundControl()->playBackgroundMusic("bgm", true);
    // Set last, so the page can't open before the tables, the animations and any prepared texts
    // are in place.
    loaded = true;
}

void MajorScene::loadFinishedCall(float) {
    if (!loaded) return;
    // This stops the check as well as the picture decoding, so the page is opened just once.
    unscheduleAllCallbacks();
    removeChildByTag(kLoadingBackgroundTag, true);
    initCurrentUi(page);
}

// Any other page number opens nothing.
void MajorScene::initCurrentUi(int which) {
    if (which == kPageWelcome) {
        showWelcomePage();
    } else if (which == kPageLevelMap) {
        showLevelMap();
    }
}

void MajorScene::showWelcomePage() {
    // When the navigator returns null nothing is added and the pointer stays null, so the back key
    // does not take a welcome page to be open.
    welcomeLayer = Navigator::current().welcomePage(this);
    if (welcomeLayer) addChild(welcomeLayer);
}

void MajorScene::showLevelMap() {
    levelMapLayer = RolllLevelLayer::create();
    if (!levelMapLayer) return;
    // These are set after create because the map's own init clears both pointers. They are set
    // before addChild so that the map can report as soon as it is shown.
    levelMapLayer->setMainScene(this);
    levelMapLayer->setDelegate(this);
    addChild(levelMapLayer);
}

void MajorScene::showFreeCoinsDialog() {
    taskLayer = Navigator::current().freeCoinsDialog(this);
    if (taskLayer) addChild(taskLayer, kFreeCoinsDialogZ);
}

// The code decides what happens and `node` is the page that reports. A page that closes is taken
// out and its pointer cleared, otherwise keyBackClicked would go on treating it as open. The level
// map passes the tag of the pressed button as the code, so its tags and these codes must agree.
void MajorScene::removeThisNode(int code, engine::Node* node) {
    if (node) keepUntilFrameEnd(node);
    switch (code) {
        case kCodeWelcomePlay:
            OpJni::hiddenIcon();
            welcomeLayer = nullptr;
            if (node) node->removeFromParentAndCleanup(true);
            showLevelMap();
            break;
        case kCodeMapBack:
            if (node) node->removeFromParentAndCleanup(true);
            levelMapLayer = nullptr;
            showWelcomePage();
            break;
        // The reporting page stays in place, since the dialog opens above it.
        case kCodeOpenFreeCoins:
            showFreeCoinsDialog();
            break;
        case kCodeCloseFreeCoins:
            taskLayer = nullptr;
            if (node) node->removeFromParentAndCleanup(true);
            break;
        case kCodePromotionIcon:
            OpJni::iconClick();
            break;
        case kCodePlayVideo:
            OpJni::callVideoPlay();
            break;
        default:
            break;
    }
}

// An open free-coins dialog blocks both branches: the click sounds but nothing closes. On the
// welcome page the key goes to the platform, on the level map it leads back.
void MajorScene::keyBackClicked() {
    SoundControl::sharedSoundControl()->playEffect("btn");
    if (welcomeLayer) {
        if (!taskLayer) OpJni::callOnBackPressed();
    } else if (levelMapLayer && !taskLayer) {
        backOnLevelMap();
    }
}

// Closes one thing per key press. A gift box comes first and is looked up on the running scene,
// where the level map adds it, not among this layer's children.
void MajorScene::backOnLevelMap() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (engine::Node* giftBox = running ? running->getChildByTag(kGiftBoxTag) : nullptr) {
        Navigator::current().closeGiftBox(giftBox);
        return;
    }
    // True would mean that the map dealt with the key itself; RolllLevelLayer returns false, so it
    // is removed here.
    if (levelMapLayer->closelayer(nullptr)) return;
    keepUntilFrameEnd(levelMapLayer);
    levelMapLayer->removeFromParentAndCleanup(true);
    levelMapLayer = nullptr;
    if (welcomeLayer) return;
    // The caller has checked that no dialog is open and the map's pointer is already cleared, so
    // emptying the layer leaves no page pointer behind.
    removeAllChildrenWithCleanup(true);
    showWelcomePage();
}

// Drops the parsed layouts and the cached textures, so screens that come later have to load theirs
// again.
void MajorScene::onExit() {
    engine::ui::GUIReader::getInstance()->purge();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Layer::onExit();
}
