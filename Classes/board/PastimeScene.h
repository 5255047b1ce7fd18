#pragma once

#include <functional>
#include <memory>

#include <box2d/box2d.h>

#include "board/BoardUnits.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

// The game scene layer: owns the physics world until it hands it to the game screen, holds
// the screen and drives the frame (the screen's update, then the sound queue).
class PastimeScene : public engine::Layer {
public:
    static constexpr int kTag = 41;
    static constexpr const char* kBackgroundPicture = "other/bg_game.jpg";
    static constexpr const char* kGroundPicture = "other/ground.png";
    static constexpr float kPointsPerMetre = units::kPointsPerMetre;
    static constexpr float kGravityY = -15.0f;
    static constexpr int kVelocityIterations = 12;
    static constexpr int kPositionIterations = 1;
    static constexpr unsigned char kSideStripOpacity = 60;

    // Makes the game screen (tag 39) for a level. The screen lives above the board folder,
    // so whoever opens the scene hands its maker down (`PastimeLayer::levelScene`); the
    // screen's update, touch handlers and keyBackClicked are the ones PastimeScene forwards
    // to. Without a maker the scene runs with no screen. The maker takes the world: a screen
    // that fails to build deletes it with itself, and the scene is left with no world and no
    // screen.
    using ScreenFactory =
        std::function<engine::Layer*(int level, PastimeScene* scene, std::unique_ptr<b2World> world)>;

    static engine::Scene* scene(ScreenFactory factory = {});
    static PastimeScene* create(ScreenFactory factory = {});
    bool init() override;
    ~PastimeScene() override;

    void update(float dt) override;

    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    bool handlesKeyBack() const override { return true; }
    void keyBackClicked() override;
    // The keyboard's play keys go to the game screen, as the back key does.
    bool keyPressed(engine::KeypadKey key) override { return m_GameScreen && m_GameScreen->keyPressed(key); }

    b2World* getWorld() const { return m_World; }
    engine::Layer* getGameScreen() const { return m_GameScreen; }
    engine::Sprite* getEffectHolder() const { return m_EffectHolder; }

    // The world as the game scene makes it: gravity (0, -15), sleeping and continuous
    // collision on.
    static std::unique_ptr<b2World> createWorld();

    // The world the scene or its screen owns; null once a screen failed to build.
    b2World* m_World = nullptr;
    engine::Layer* m_GameScreen = nullptr;
    engine::Sprite* m_EffectHolder = nullptr;

private:
    void addBackground();
    void addSideStrips();
    void addGameScreen();
    void enableInput();

    // Set until the game screen takes the world over.
    std::unique_ptr<b2World> m_OwnedWorld;
    ScreenFactory m_ScreenFactory;
};
