#pragma once

#include <array>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Armature;
class Sprite;
}  // namespace engine
class MapLayer;
class Obstacle;

// The five jars at the bottom of the board (gather and rim bodies, pictures, tubes and
// points) and the six hairball places above them.
class BottomLayer : public engine::Node {
public:
    static constexpr int kJarCount = 5;
    static constexpr int kMaoQiuCount = 6;
    static constexpr int kTubeZ = 2;
    static constexpr float kJarRowLift = 160.0f;
    static constexpr float kScoreLift = 30.0f;

    // Tube slots, left to right.
    enum TubeSlot { kLeftGreen = 0, kLeftPurple, kGold, kRightPurple, kRightGreen };

    // One jar as built; `gatherBody`/`rimBody` are static bodies in the board's world.
    struct Jar {
        int gatherTag = 0;
        int rimTag = 0;
        int rimZ = 0;
        int points = 0;
        TubeSlot tube = kGold;
        std::string gatherName;  // picture "cylinder/<name>.png" and shape-file body name
        std::string rimName;
        engine::Vec2 gatherCentre;
        engine::Vec2 rimCentre;
        engine::Sprite* gatherSprite = nullptr;
        engine::Sprite* rimSprite = nullptr;
        b2Body* gatherBody = nullptr;
        b2Body* rimBody = nullptr;
    };

    static BottomLayer* create(MapLayer* board);
    // The jars' pictures (they are built at the end of the opening scroll).
    static std::vector<std::string> pictures();
    bool Init(MapLayer* board);

    // A falling bubble entered the jar whose gather node has this tag.
    void playTubeBall(int jarTag);

    // A shot that cleared a group: a new hairball at a free place, else one grows.
    void addMaoQiu();
    // A shot that cleared nothing: one hairball goes, the highest level first.
    void deleteMaoQiu();
    // Empties the pending hairball contacts before a hairball body is destroyed.
    void removeMaoQiuCheck(Obstacle* hairball);

    // The jar with this gather tag, or null.
    const Jar* jarByGatherTag(int gatherTag) const;
    const std::array<Jar, kJarCount>& getJars() const { return m_Jars; }

    MapLayer* m_Board = nullptr;
    b2World* m_World = nullptr;
    float m_JarY = 0.0f;
    std::array<engine::Armature*, kJarCount> m_Tubes{};
    std::array<Obstacle*, kMaoQiuCount> m_MaoQiu{};

private:
    bool init() override { return false; }
    float playColumnCentre() const;
    void layOutJars();
    void buildGather(Jar& jar);
    void buildRim(Jar& jar);
    b2Body* createStaticBody(const engine::Vec2& centre, engine::Node* node, const std::string& shape);
    // Places in place order: the empty ones, or those holding a hairball of `level`.
    std::vector<int> freePlaces() const;
    std::vector<int> placesAtLevel(int level) const;
    void raiseStandingHairball();

    std::array<Jar, kJarCount> m_Jars{};
};
