#pragma once

#include <list>

#include <box2d/box2d.h>

#include "board/BodyTags.h"
#include "board/Contact.h"

namespace engine {
class Node;
}
class MapLayer;
class Papaw;
class PastimeScene;

// Turns Box2D contacts into entries of typed lists that the rules drain once per frame,
// after the step. Inside the step it only records pairs, flips bubble flags, hides nodes,
// disables a contact or stops a body; it never creates or destroys anything.
class ContactListener : public b2ContactListener {
public:
    static constexpr int kBubbleTag = BodyTags::kBubble;
    static constexpr int kHairballTag = BodyTags::kHairball;
    static constexpr int kWallTag = BodyTags::kWall;
    static constexpr int kCeilingTag = BodyTags::kCeiling;

    void SetMapLayer(MapLayer* board) { m_MapLayer = board; }
    void SetGameScene(PastimeScene* scene) { m_GameScene = scene; }

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    // The node a fixture stands for: its own user data (the side walls), else its body's.
    static engine::Node* nodeOf(b2Fixture* fixture);
    // The bubble owning a node tagged 8888; null for any other node.
    static Papaw* bubbleOf(engine::Node* node);

    std::list<Contact> contactList;
    std::list<Contact> gatherList;
    std::list<Contact> kongqiList;
    std::list<Contact> heiDongList;
    std::list<Contact> gemList;
    std::list<Contact> shanDianList;
    std::list<Contact> huoQiuList;
    std::list<Contact> zhaDanList;
    std::list<Contact> caiQiuList;
    std::list<Contact> maoQiuList;
    std::list<Contact> wallList;
    std::list<Contact> bucketList;

    MapLayer* m_MapLayer = nullptr;
    PastimeScene* m_GameScene = nullptr;  // kept, not used

private:
    struct Pair;
    bool recordTagged(const Pair& pair, BodyKind kind, std::list<Contact>& list);
    void recordGather(const Pair& pair);
    bool skipped(const Pair& pair) const;
    bool fireball(const Pair& pair);
    bool bomb(const Pair& pair);
    bool rainbow(const Pair& pair);
    bool specialTarget(const Pair& pair);
    bool land(const Pair& pair);
    void storeHitCell(engine::Node* bubbleNode);
    void hideFlying(const Pair& pair);
};
