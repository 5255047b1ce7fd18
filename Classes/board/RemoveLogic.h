#pragma once

#include <list>
#include <string>

#include <box2d/box2d.h>

#include "board/BodyTags.h"
#include "board/Contact.h"
#include "board/RemoveLogicHooks.h"
#include "board/RowCol.h"
#include "data/PapawData.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/scene/Node.h"

namespace engine {
class Armature;
}
class ContactListener;
class MapLayer;
class Papaw;

// The board's rules: once per frame it drains the contact lists in a fixed order, lands
// shots in cells, clears groups of three or more alike bubbles, drops what no longer hangs
// from the top row and runs the special bubbles and boosters. It also runs the end of a
// level: the settle check after the last shot and the bonus throw of a won level.
class RemoveLogic : public engine::Node, public RemoveLogicHooks {
public:
    static constexpr int kMinGroup = 3;
    static constexpr int kGlowTag = BodyTags::kEndGlow;
    static constexpr int kNewBubbleZ = 5000;
    static constexpr int kEffectZ = 5001;
    static constexpr int kEndEffectZ = 6000;
    static constexpr float kLandingSpring = 30.0f;
    static constexpr float kGameOverInterval = 0.5f;
    static constexpr float kCompleteRetry = 0.5f;
    static constexpr float kThrowStartDelay = 0.2f;
    static constexpr float kThrowInterval = 0.1f;
    static constexpr float kEndGravity = -25.0f;
    static constexpr int kRainbowRowsAbove = 10;

    static RemoveLogic* create(MapLayer* board);
    virtual bool Init(MapLayer* board);

    // The per-frame pass, after the physics step and the scrolling.
    void update(float dt) override;

    // The bubble whose picture is the fixture's body's user data; null for anything else.
    Papaw* getBubbleByFixture(b2Fixture* fixture);

    // A new board bubble of `kind` in `cell`; null when the cell is off the grid or taken.
    Papaw* fixationNewBubble(const BUBBLE_DATA& kind, RowCol cell);
    // The flood fill of bubbles with the same key, from the bubble's own cell.
    std::list<RowCol> findSameBubble(Papaw* bubble);
    // The group when it has three or more cells, else empty.
    std::list<RowCol> findClearBubble(Papaw* bubble);
    void execClearBubble(Papaw* bubble);
    void clearBubble(const std::list<RowCol>& cells);
    std::list<RowCol> checkFallBubble() override;
    void FallBubble(const std::list<RowCol>& cells) override;
    // The one way a bubble leaves the board with its removal animation.
    void removeBubble(Papaw* bubble);

    // Contact drains, in the order the frame runs them.
    void disposeKongqiBall();
    void disposeGemBall();
    void disposeShanDianBall();
    bool disposeHeiDongBall();
    void disposeContactBall();
    void disposeHuoQiuBall();
    void disposeZhaDanBall();
    void disposeCaiQiuBall();
    void disposeGatherBall();
    void disposeMaoQiuBall();
    void disposeMusic();

    // Special bubbles next to a landing or a removal.
    bool checkLightningBall(Papaw* bubble) override;
    void checkRoundYunDuo(Papaw* bubble);
    void checkRoundBall(Papaw* bubble) override;
    void checkGroundGem(Papaw* bubble);
    void disposeGemBall(Papaw* gem, Papaw* other);

    // End of the level.
    void clerReadyBubble();
    void checkGameOver() override;
    void checkGameOverUpdate(float dt);
    void completiong() override;
    void checkUpdate(float dt);
    void throwBubble();
    void checkThrowBubbleUpdate(float dt);

    // Removes a one-shot effect once its movement reports.
    void NewBubbleCallback(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);

    int getComboCount() const override { return m_ComboCount; }
    bool getEndStarted() const override { return m_EndStarted; }

    Papaw* m_ContactBubble = nullptr;
    MapLayer* m_MapLayer = nullptr;
    b2World* m_World = nullptr;
    ContactListener* m_ContactListener = nullptr;
    int m_ComboCount = 0;
    bool m_EndStarted = false;

private:
    bool init() override { return false; }

    // The shot and its target of one recorded contact.
    struct ShotPair {
        Papaw* shot = nullptr;
        Papaw* target = nullptr;
    };
    // The entry's bubbles when one is in flight (row -1) and the other is on the grid.
    ShotPair shotAndTarget(const Contact& contact);
    // The entry's bubble in flight, off the grid in both coordinates, and the other side.
    ShotPair boosterAndTarget(const Contact& contact);
    // A recorded fixture is only read while it still belongs to a body of the world: a
    // drain earlier in the frame may have destroyed the body of a shot that also sits in a
    // later list.
    bool isLive(b2Fixture* fixture) const;
    engine::Node* liveNodeOf(b2Fixture* fixture) const;

    RowCol hitCell() const;
    void fall();
    void landShotBetweenBubbles(Papaw* shot);
    void landShotAtCeiling(Papaw* shot);
    void playBoosterOutAtCell(const BUBBLE_DATA& kind, RowCol cell, bool rainbow);
    void applyLandingRules(Papaw* bubble);
    void playMissEffect();
    void playEffectOnce(const char* name, const char* movement, const engine::Vec2& at, engine::Node* parent, int zOrder);
    void removeShot(Papaw* shot);
    void breakGem(Papaw* gem, Papaw* breaker);
    void gemTouched(Papaw* gem, Papaw* other, bool runGroupRule);
    void removeBubbleAt(int row, int column);
    bool boardBusy() const;
    void throwOneBubble();
};
