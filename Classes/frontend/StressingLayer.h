#pragma once

#include "engine/render/PictureQueue.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class Node;
class Scene;
}  // namespace engine

// The two-second loading screen between the front end and the game, in both directions.
// It swallows every touch and ignores the keys; after 20 ticks of 0.1 s it replaces the
// running scene with the level map (`giftOrGame` set) or the game scene.
class StressingLayer : public engine::Layer {
public:
    static constexpr int kTicksShown = 20;
    static constexpr float kTickSeconds = 0.1f;
    static constexpr int kTouchPriority = -128;

    static StressingLayer* create();
    // A new scene holding only a new transition screen.
    static engine::Scene* scene();
    bool init() override;
    ~StressingLayer() override;

    void onEnter() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    bool handlesKeyBack() const override { return true; }
    bool handlesKeyMenu() const override { return true; }
    void keyBackClicked() override {}
    void keyMenuClicked() override {}

    // The loading picture and its turning spinner on a full-window background; shared with
    // the main scene's loading step.
    static engine::Node* addLoadingPicture(engine::Node* parent, const engine::Size& fill);

    int loadNum = 0;
    engine::Menu* menuButton = nullptr;

private:
    void loadTick(float dt);
    void leave();

    // On the way to the game, the game screen's pictures, a share in each frame.
    engine::PictureQueue m_Pictures;
};
