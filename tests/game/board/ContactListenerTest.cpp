/*
 * Checks into which of its lists ContactListener sorts a contact, and how the entry leaves again.
 * The tests build a TwoBodyWorld whose two shapes overlap from the start, so that one step() makes
 * Box2D report the contact; they then read the listener's lists directly. The tags of the two
 * nodes decide the list, and a node is found through the user data of the body or of the fixture.
 * For the end of a contact, one test calls EndContact() on lists filled by hand, another moves the
 * circle away and lets the world report it.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "board/ContactListener.h"
#include "engine/scene/Node.h"

namespace {

// Two bodies touching in a bare world: a static box (fixture A: Box2D puts the polygon
// first) and a dynamic circle, each standing for a node of the given tag.
class TwoBodyWorld {
public:
    // With tagOnFixture the box's node hangs on its fixture and the body's user data stays 0. The
    // circle's node is on its body either way.
    TwoBodyWorld(int boxTag, int circleTag, bool tagOnFixture = false) : world(b2Vec2(0.0f, 0.0f)) {
        boxNode.setTag(boxTag);
        circleNode.setTag(circleTag);
        world.SetContactListener(&listener);

        b2BodyDef boxDef;
        if (!tagOnFixture) boxDef.userData.pointer = reinterpret_cast<uintptr_t>(&boxNode);
        box = world.CreateBody(&boxDef);
        b2PolygonShape square;
        square.SetAsBox(1.0f, 1.0f);
        b2FixtureDef boxFixture;
        boxFixture.shape = &square;
        if (tagOnFixture) boxFixture.userData.pointer = reinterpret_cast<uintptr_t>(&boxNode);
        box->CreateFixture(&boxFixture);

        b2BodyDef circleDef;
        circleDef.type = b2_dynamicBody;
        // The box reaches x = 1 and the circle, of radius 1, starts at 0.5, so they overlap by
        // half a unit and touch in the first step.
        circleDef.position.Set(1.5f, 0.0f);
        circleDef.userData.pointer = reinterpret_cast<uintptr_t>(&circleNode);
        circle = world.CreateBody(&circleDef);
        b2CircleShape round;
        round.m_radius = 1.0f;
        circle->CreateFixture(&round, 1.0f);
    }

    void step() { world.Step(1.0f / 60.0f, 12, 1); }
    void separate() {
        // Moving the body reports nothing by itself; the collision pass of the next step finds the
        // circle at 9 to 11, clear of the box that ends at 1, and ends the contact there.
        circle->SetTransform(b2Vec2(10.0f, 0.0f), 0.0f);
        step();
    }
    // Each body has a single fixture, so the head of its fixture list is that fixture. The box
    // goes first to match the order Box2D reports.
    Contact pair() const { return Contact{box->GetFixtureList(), circle->GetFixtureList()}; }

    // Which lists hold an entry, by name.
    std::vector<std::string> filledLists() const {
        std::vector<std::string> out;
        const std::pair<const char*, const std::list<Contact>*> lists[] = {
            {"contact", &listener.contactList}, {"gather", &listener.gatherList},
            {"kongqi", &listener.kongqiList},   {"heiDong", &listener.heiDongList},
            {"gem", &listener.gemList},         {"shanDian", &listener.shanDianList},
            {"huoQiu", &listener.huoQiuList},   {"zhaDan", &listener.zhaDanList},
            {"caiQiu", &listener.caiQiuList},   {"maoQiu", &listener.maoQiuList},
            {"wall", &listener.wallList},       {"bucket", &listener.bucketList},
        };
        // Names come out in the order of the table above, not in the order of recording, so an
        // expected result with several names has to follow it.
        for (const auto& [name, list] : lists) {
            if (!list->empty()) out.push_back(name);
        }
        return out;
    }

    engine::Node boxNode;
    engine::Node circleNode;
    ContactListener listener;
    // Declared after the nodes and the listener it points to, and therefore destroyed before them.
    b2World world;
    b2Body* box = nullptr;
    b2Body* circle = nullptr;
};

struct RuleCase {
    const char* what;
    int boxTag;
    int circleTag;
    // Names as filledLists() gives them; an empty vector means that the contact is dropped.
    std::vector<std::string> lists;
};

// The obstacle rules take a contact whatever the other side is, and record it only against
// a bubble node; anything else with nodes on both sides reaches the general list.
TEST(ContactListenerTest, EachTagLeadsToItsList) {
    // The last row guards the ends of the rim tags: 50011 and 50015 are treated as rims in rows
    // above, while 50010 and 50016 just outside must reach the general list.
    const RuleCase cases[] = {
        {"hairball and bubble", 75682, 8888, {"maoQiu"}},
        {"bubble and hairball", 8888, 75682, {"maoQiu"}},
        {"hairball and wall", 75682, 65824, {}},
        {"wall and bubble", 65824, 8888, {"wall"}},
        {"wall and ceiling", 65824, 9999, {}},
        {"gold rim and bubble", 50013, 8888, {"bucket"}},
        {"right green rim and bubble", 50015, 8888, {"bucket"}},
        {"rim and tile node", 50011, 1, {}},
        {"gather body and non-bubble", 50001, 9999, {"contact"}},
        {"ceiling and bubble node without bubble", 9999, 8888, {"contact"}},
        {"tags next to the ranges", 50010, 50016, {"contact"}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row, so no entry is left over from the row before.
        TwoBodyWorld scene(c.boxTag, c.circleTag);
        scene.step();
        EXPECT_EQ(scene.filledLists(), c.lists);
    }
}

TEST(ContactListenerTest, ASideWallIsKnownByItsFixtureNode) {
    TwoBodyWorld scene(65824, 8888, true);
    scene.step();
    ASSERT_EQ(scene.listener.wallList.size(), 1u);
    EXPECT_EQ(scene.listener.wallList.front(), scene.pair());
}

TEST(ContactListenerTest, BodiesWithoutNodesAreIgnored) {
    TwoBodyWorld scene(9999, 8888);
    // Must happen before the first step, which reports the contact. With both nodes in place the
    // same tags reach the general list, as the table above shows, so the empty result comes from
    // the missing node.
    scene.box->GetUserData().pointer = 0;
    scene.step();
    EXPECT_TRUE(scene.filledLists().empty());
}

TEST(ContactListenerTest, EndContactRemovesOneMatchingEntry) {
    TwoBodyWorld scene(9999, 1);
    scene.step();
    ASSERT_EQ(scene.listener.contactList.size(), 1u);
    // The world owns this contact and keeps it while the shapes overlap; as no further step runs
    // here, the pointer can be passed to EndContact() twice.
    b2Contact* contact = scene.world.GetContactList();
    ASSERT_NE(contact, nullptr);

    const Contact recorded = scene.pair();
    const Contact reversed{recorded.fixtureB, recorded.fixtureA};
    // The reversed pair stands first so that removing the front entry blindly would show, and the
    // match is there twice so that removing all matches would show.
    scene.listener.contactList = {reversed, recorded, recorded};
    // The same pair in another list, which has to survive the end of this contact.
    scene.listener.wallList = {recorded};
    scene.listener.EndContact(contact);
    EXPECT_EQ(scene.listener.contactList, (std::list<Contact>{reversed, recorded}));
    EXPECT_EQ(scene.listener.wallList.size(), 1u);

    // A pair that was never recorded changes nothing.
    scene.listener.contactList = {reversed};
    // The order of the fixtures is part of a pair: the same two fixtures the other way round are
    // no match and stay.
    scene.listener.EndContact(contact);
    EXPECT_EQ(scene.listener.contactList.size(), 1u);
}

TEST(ContactListenerTest, SeparatingBodiesEndTheirContact) {
    TwoBodyWorld scene(9999, 1);
    scene.step();
    ASSERT_EQ(scene.listener.contactList.size(), 1u);
    scene.separate();
    EXPECT_TRUE(scene.listener.contactList.empty());
}

}  // namespace
