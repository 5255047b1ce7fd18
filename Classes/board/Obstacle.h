#pragma once

#include <string>

#include <box2d/box2d.h>

#include "board/BodyTags.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Armature;
class Sprite;
}  // namespace engine
class MapLayer;
class Papaw;

// One hairball above the jars: a small static body that only falling bubbles meet. Each hit
// scores by the bubble's hit count, the hairball's level and the combo; the level (blue,
// yellow, red) picks the colour animation.
class Obstacle : public engine::Node {
public:
    static constexpr int kPlaceCount = 6;
    static constexpr int kHolderTag = BodyTags::kHairball;
    static constexpr int kArmatureTag = BodyTags::kOverlay;
    static constexpr int kArmatureZ = 2;
    static constexpr int kBlue = 1;
    static constexpr int kYellow = 2;
    static constexpr int kRed = 3;
    static constexpr float kRadiusMetres = 0.375f;
    static constexpr float kDensity = 1.2f;
    static constexpr float kRestitution = 0.8f;
    static constexpr uint16_t kCategoryBits = 0x0004;
    static constexpr uint16_t kMaskBits = 0xFFFD;
    // Above this combo a hit scores the higher base.
    static constexpr int kLongCombo = 4;

    // Board point of a place; (0, 0) outside 0 to 5.
    static engine::Vec2 placePoint(int place);
    // The colour animation of a level ("fx_maoqiu_lan", "_huang", "_hong"); "" for others.
    static const char* armatureName(int level);
    // The points of the hit that brought a bubble's hit count to `hits`.
    static int hitPoints(int level, int comboCount, int hits);

    static Obstacle* create(int place, MapLayer* board);
    virtual bool init(int place, MapLayer* board);
    virtual int getlevel() const { return m_Level; }
    virtual void setlevel(int level) { m_Level = level; }
    virtual int getIndex() const { return m_Index; }
    virtual void setIndex(int index) { m_Index = index; }

    // Blue to yellow, yellow to red; red stays red.
    void addLevel();
    // Straight to red, whatever the level.
    void changeToHong();
    // A falling bubble hit this hairball: count the hit, score it, play the hit.
    void addScore(Papaw* bubble);

    // Play a movement, then the level's idle movement at its first end.
    void playArmature(const char* movement);
    void playHit();

    // The body goes at once, the node once its "_Remove" movement ends.
    void removeMaoQiu();
    void removeBody();

    void ArmatureCallback(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);
    void ArmatureCallback2(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);
    void removeCallback(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);

    b2Body* getBody() const { return m_Body; }
    engine::Sprite* getHolder() const { return m_Holder; }
    engine::Armature* getArmature() const { return m_Armature; }

    int m_Level = kBlue;
    int m_Index = -1;
    b2Body* m_Body = nullptr;
    engine::Armature* m_Armature = nullptr;
    engine::Sprite* m_Holder = nullptr;
    MapLayer* m_Board = nullptr;
    b2World* m_World = nullptr;

private:
    bool init() override { return false; }
    void createBody(const engine::Vec2& point);
    void replaceArmature(int level);
    void playThenIdle(const std::string& movement, void (Obstacle::*handler)(engine::Armature*, engine::MovementEventType,
                                                                              const std::string&));
    void playIdle();
    std::string movementOfLevel(const char* suffix) const;
};
