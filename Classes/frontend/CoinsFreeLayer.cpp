/*
 * Shows a paid-out coin reward for a few seconds and then removes itself. onEnter starts two
 * timers: one leads to load, which refreshes the coin displays underneath and builds the plate,
 * the amount and the coin effect; the other ends the popup through removeThis. showReward adds a
 * third timer for the sound. The amount comes from OpJni::_coinsReward at the moment load runs, so
 * that value has to stay in place until then.
 */
#include "frontend/CoinsFreeLayer.h"

#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/menu/Menu.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "frontend/RolllLevelLayer.h"
#include "frontend/TaskLayer.h"
#include "platform/OpJni.h"
#include "platform/PlatformCallbacks.h"
#include "play/DialogPiece.h"
#include "play/PastimeLayer.h"
#include "state/SoundControl.h"

namespace {
constexpr unsigned char kDimOpacity = 50;

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }
}  // namespace

CoinsFreeLayer* CoinsFreeLayer::create() { return engine::createWithInit<CoinsFreeLayer>(); }

CoinsFreeLayer::~CoinsFreeLayer() { setMenuButton(nullptr); }

bool CoinsFreeLayer::init() {
    if (!Layer::init()) return false;
    // The menu is only held through setMenuButton and is not added as a child, so it is not drawn.
    setMenuButton(engine::Menu::create());
    setTouchEnabled(true);
    setKeypadEnabled(true);
    const engine::Size visible = visibleSize();
    // The anchor point has to count for positioning here, so that placing the layer at half the
    // visible size centres it.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setPosition(visible.width * 0.5f, visible.height * 0.5f);
    // Registers the armature data that showReward needs to create "fx_coin".
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kCoinFile);
    return true;
}

// Retains the new menu before releasing the old one, so passing the menu already held cannot
// destroy it in between. Null just drops the held menu, which is how the destructor uses it.
void CoinsFreeLayer::setMenuButton(engine::Menu* menu) {
    if (menu) menu->retain();
    if (m_MenuButton) m_MenuButton->release();
    m_MenuButton = menu;
}

void CoinsFreeLayer::onEnter() {
    Layer::onEnter();
    // Both delays count from entering the scene: the content appears at 0.5 s and the popup goes
    // at 4.5 s, which leaves about 4 s to read the amount.
    scheduleOnce([this](float dt) { removeThis(dt); }, kLifetime, "removeThis");
    scheduleOnce([this](float dt) { load(dt); }, kLoadDelay, "load");
}

void CoinsFreeLayer::onExit() { Layer::onExit(); }

// Claims and swallows every touch while the popup is up.
void CoinsFreeLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool CoinsFreeLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void CoinsFreeLayer::load(float) {
    const int coins = OpJni::_coinsReward;
    refreshCoins();
    showReward(coins);
}

// Finds the screen below by its tags. If the game layer is there, only its gold display is
// refreshed; otherwise the level map and the free-coins dialog are, each if present. The casts are
// checked because a tag alone does not prove the node's type.
void CoinsFreeLayer::refreshCoins() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (engine::Node* gameLayer = scene->getChildByTag(PlatformCallbacks::kGameSceneLayerTag)) {
        if (auto* screen = dynamic_cast<PastimeLayer*>(gameLayer->getChildByTag(PastimeLayer::kTag))) screen->refreshGold();
        return;
    }
    engine::Node* mainScene = scene->getChildByTag(kMainSceneTag);
    if (!mainScene) return;
    if (auto* map = dynamic_cast<RolllLevelLayer*>(mainScene->getChildByTag(kLevelMapTag))) map->refreshShow(nullptr);
    if (auto* dialog = dynamic_cast<TaskLayer*>(mainScene->getChildByTag(kFreeCoinsDialogTag))) dialog->refreshShow();
}

void CoinsFreeLayer::showReward(int coins) {
    const engine::Size visible = visibleSize();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    DialogPiece::addDim(this, kDimOpacity);

    m_Plate = engine::Sprite::create("other/coins_reward/coins_reward_bottom.png");
    if (m_Plate) {
        const engine::Size plate = m_Plate->getContentSize();
        m_Plate->setPosition(window.width * 0.5f, window.height * 0.5f);
        if (engine::Sprite* pile = engine::Sprite::create("other/coins_reward/coins.png")) {
            // Child positions are measured from the plate's own corner, so the pile sits 80 points
            // left of the plate's centre and the amount 25 points right of it.
            pile->setPosition(plate.width * 0.5f - 80.0f, plate.height * 0.5f);
            m_Plate->addChild(pile);
        }
        // ':' is the glyph after '9' in the coins font.
        engine::LabelAtlas* amount =
            engine::LabelAtlas::create(":" + std::to_string(coins), "other/coins_reward/coins_font.png", 34, 38, '0');
        if (amount) {
            amount->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            amount->setPosition(plate.width * 0.5f + 25.0f, plate.height * 0.5f);
            m_Plate->addChild(amount);
        }
        addChild(m_Plate, 0);
        m_Plate->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The plate starts at zero size, grows to 1.3, stretches wide, then tall, and settles at
        // 1.3 after 0.5 s in all. Its children scale with it.
        m_Plate->setScale(0.0f);
        m_Plate->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.3f),
                                                     engine::ScaleTo::create(0.1f, 1.5f, 1.1f),
                                                     engine::ScaleTo::create(0.1f, 1.1f, 1.5f),
                                                     engine::ScaleTo::create(0.2f, 1.3f)}));
    }
    if (engine::Armature* effect = engine::Armature::create("fx_coin")) {
        effect->setPosition(visible.width * 0.5f, visible.height);
        effect->getAnimation()->play("fx_coin_add");
        addChild(effect, kCoinEffectZ);
    }
    // Counted from load, so the sound comes about 0.8 s after the popup enters, and it plays even
    // if the plate picture could not be created.
    scheduleOnce([this](float dt) { playCoinSound(dt); }, kSoundDelay, "playCoinSound");
}

void CoinsFreeLayer::playCoinSound(float) { SoundControl::sharedSoundControl()->playEffect("buy"); }

void CoinsFreeLayer::removeThis(float) {
    // Removal from the parent can drop the last reference to this layer, so the guard keeps it
    // alive until the touch registration has been undone.
    engine::RefGuard<CoinsFreeLayer> keep(this);
    removeFromParentAndCleanup(true);
    unregisterFromTouchDispatcher();
}
