#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

// The free-coins popup: opened over any scene when a rewarded video or offer pays out. The
// coins `OpJni::_coinsReward` are credited before it opens (PlatformRewards, on any scene,
// the transition screen too); half a second in it refreshes the screens that show the coins
// and shows the amount, and for its 4.5 s takes every touch and both keys so that nothing
// underneath reacts.
class CoinsFreeLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -128;
    static constexpr float kLifetime = 4.5f;
    static constexpr float kLoadDelay = 0.5f;
    static constexpr float kSoundDelay = 0.3f;
    static constexpr int kMainSceneTag = 42;
    static constexpr int kLevelMapTag = 40;
    static constexpr int kFreeCoinsDialogTag = 35;
    static constexpr int kCoinEffectZ = 1000;
    static constexpr const char* kCoinFile = "oldEffect/fx_coin/fx_coin.ExportJson";

    static CoinsFreeLayer* create();
    ~CoinsFreeLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void registerWithTouchDispatcher() override;
    bool handlesKeyBack() const override { return true; }
    bool handlesKeyMenu() const override { return true; }
    void keyBackClicked() override {}
    void keyMenuClicked() override {}

    virtual engine::Menu* getMenuButton() const { return m_MenuButton; }
    virtual void setMenuButton(engine::Menu* menu);

    void load(float dt);
    void playCoinSound(float dt);
    void removeThis(float dt);
    void touchDownAction2() { removeThis(0.0f); }

    engine::Sprite* getPlate() const { return m_Plate; }

private:
    void refreshCoins();
    void showReward(int coins);

    engine::Menu* m_MenuButton = nullptr;
    engine::Sprite* m_Plate = nullptr;
};
