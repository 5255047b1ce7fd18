/*
 * Checks how nodes are ordered, drawn, entered, exited, transformed, cleaned up and freed, and how
 * move marks follow them. ProbeNode writes life-cycle and draw calls into a log owned by the
 * fixture, and tests compare the whole log, clearing it first where earlier entries would get in
 * the way. Nodes come out of create() or make() held by the autorelease pool, which a frame
 * drains, so a node needs a parent or a guard before frames() if the test uses it afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MoveMark.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

// Records life-cycle calls and how often it was drawn.
class ProbeNode : public Node {
public:
    // Like create(), hands the new node's first reference to the pool, so something else must hold
    // it before the frame ends. The log is borrowed and must outlive the node.
    static ProbeNode* make(std::vector<std::string>* log, std::string name) {
        auto* n = new ProbeNode();
        n->m_log = log;
        n->setName(std::move(name));
        n->autorelease();
        return n;
    }
    void onEnter() override {
        // Logged before the base call, which enters the children, so a parent's entry comes before
        // theirs.
        m_log->push_back("enter " + getName());
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        m_log->push_back("finish " + getName());
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        // Has to be asked before the base call ends the run; a second exit then logs nothing.
        if (isRunning()) m_log->push_back("exit " + getName());
        Node::onExit();
    }
    void draw(Renderer*, const AffineTransform&, float) override {
        m_log->push_back("draw " + getName());
        if (onDraw) onDraw();
    }
    std::function<void()> onDraw;

private:
    std::vector<std::string>* m_log = nullptr;
};

std::vector<std::string> childNames(const Node* parent) {
    std::vector<std::string> names;
    for (Node* c : parent->getChildren()) names.push_back(c->getName());
    return names;
}

}  // namespace

// The log outlives the scene, which reports exits when the fixture ends it.
class NodeTest : public EngineFixture {
protected:
    std::vector<std::string> log;
};

TEST_F(NodeTest, ChildrenSortByZThenArrival) {
    Node* parent = Node::create();
    // The z groups -1, 0 and 2 hold b e, d and a c, each in order of adding.
    struct { const char* name; int z; } adds[] = {{"a", 2}, {"b", -1}, {"c", 2}, {"d", 0}, {"e", -1}};
    for (auto& a : adds) parent->addChild(ProbeNode::make(&log, a.name), a.z);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "d", "a", "c"}));

    // Reordering moves a child behind the others of its new z.
    parent->reorderChild(parent->getChildByName("a"), 0);
    // The order looks the same although a moved: it now stands behind d at z 0 instead of before c
    // at z 2.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "d", "a", "c"}));
    parent->reorderChild(parent->getChildByName("b"), 2);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"e", "d", "a", "c", "b"}));
}

TEST_F(NodeTest, DrawOrderPutsNegativeZBehindParent) {
    auto* parent = ProbeNode::make(&log, "p");
    parent->addChild(ProbeNode::make(&log, "front"), 1);
    parent->addChild(ProbeNode::make(&log, "back"), -1);
    parent->addChild(ProbeNode::make(&log, "same"), 0);
    // Visited by hand outside the scene; a null renderer will do because ProbeNode::draw ignores
    // it.
    parent->visit(nullptr, AffineTransform::identity(), 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"draw back", "draw p", "draw same", "draw front"}));
}

TEST_F(NodeTest, LifecycleReachesChildrenAddedToRunningScene) {
    auto* holder = ProbeNode::make(&log, "holder");
    holder->addChild(ProbeNode::make(&log, "child"));
    scene()->addChild(holder);
    // The whole subtree enters before any of it gets the finish call.
    EXPECT_EQ(log, (std::vector<std::string>{"enter holder", "enter child", "finish holder", "finish child"}));
    log.clear();
    holder->onExit();  // an explicit exit, then removal: the second exit does nothing
    holder->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit holder", "exit child"}));
}

TEST_F(NodeTest, NodeRemovedDuringTraversalIsNotVisitedAgain) {
    auto* parent = ProbeNode::make(&log, "p");
    auto* first = ProbeNode::make(&log, "first");
    auto* second = ProbeNode::make(&log, "second");
    parent->addChild(first, 1);
    parent->addChild(second, 2);
    scene()->addChild(parent);
    // Drawing the first child removes both itself and its sibling.
    first->onDraw = [&] {
        // The later sibling goes first, so the walk must notice a child removed before its turn.
        // The pool still holds both, since no frame has run, so this hook is not destroyed while
        // it runs.
        second->removeFromParent();
        first->removeFromParent();
    };
    log.clear();
    parent->visit(nullptr, AffineTransform::identity(), 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"draw p", "draw first", "exit second", "exit first"}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, NodeMayRemoveItselfInItsOwnActionCallback) {
    Node* node = Node::create();
    scene()->addChild(node);
    int calls = 0;
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFuncN::create([&](Node* n) {
                                          ++calls;
                                          // Drops the scene's reference from inside the node's own
                                          // action; a count of 2 below would mean the sequence
                                          // went on.
                                          n->removeFromParentAndCleanup(true);
                                      }),
                                      CallFunc::create([&] { ++calls; })}));
    node = nullptr;  // the scene held the only reference
    frames(20);
    EXPECT_EQ(calls, 1) << "the rest of the sequence must stop with the node";
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(NodeTest, TransformsRoundTripAndFollowParents) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setRotation(90);  // clockwise
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setScale(2.0f, 3.0f);
    parent->addChild(child);

    Vec2 world = child->convertToWorldSpace(Vec2(1, 1));
    // Child maps (1,1) to (12,3); a clockwise quarter turn maps (x,y) to (y,-x).
    EXPECT_NEAR(world.x, 103.0f, 1e-4);
    // (1,1) scales to (2,3) and shifts to (12,3); the turn makes it (3,-12) and the parent's
    // position (103,188).
    EXPECT_NEAR(world.y, 188.0f, 1e-4);
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 1.0f, 1e-4);
    EXPECT_NEAR(back.y, 1.0f, 1e-4);
}

TEST_F(NodeTest, AnchorShiftsUnlessIgnored) {
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 300);
    // Half of 100 by 50 is (50,25), so the corner lies at 200 - 50 and 300 - 25.
    EXPECT_NEAR(n->getBoundingBox().getMinX(), 150.0f, 1e-4);
    EXPECT_NEAR(n->getBoundingBox().getMinY(), 275.0f, 1e-4);
    n->ignoreAnchorPointForPosition(true);
    EXPECT_NEAR(n->getBoundingBox().getMinX(), 200.0f, 1e-4);
    EXPECT_NEAR(n->getBoundingBox().getMinY(), 300.0f, 1e-4);
}

TEST_F(NodeTest, CleanupStopsActionsAndSchedulesOfTheSubtree) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene()->addChild(parent);
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, "tick", 0.0f);
    child->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    frames(2);
    EXPECT_EQ(ticks, 2);
    // Holds the parent, and through it the child, past the removal, so the child can still be
    // asked about its actions.
    RefGuard<Node> keep(parent);
    parent->removeFromParentAndCleanup(true);
    frames(5);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, AutoreleasedNodeLivesUntilTheFrameEnds) {
    // A node made with create() and never added is freed by the pool, not leaked.
    int before = 0;
    {
        Node* n = Node::create();
        before = static_cast<int>(n->getReferenceCount());
        EXPECT_TRUE(AutoreleasePool::getInstance()->contains(n));
    }
    EXPECT_EQ(before, 1);
    frames(1);
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
}

// A mark tells its keeper that a node's position was set, whichever way it was set, and stays
// alive while a node carries it, so a node outliving the keeper still moves safely.
TEST_F(NodeTest, MoveMarkIsRaisedByEveryPositionSet) {
    Node* node = Node::create();
    scene()->addChild(node);
    auto* mark = new MoveMark();
    // take() tells whether the mark was raised and lowers it; a new mark starts raised.
    EXPECT_TRUE(mark->take()) << "a fresh mark knows nothing yet";
    EXPECT_FALSE(mark->take());
    node->setMoveMark(mark);
    EXPECT_FALSE(mark->raised());
    node->setPositionY(3.0f);
    EXPECT_TRUE(mark->take());
    node->setPosition(node->getPosition());
    EXPECT_TRUE(mark->take()) << "set counts, moved or not";
    node->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    frames(2);
    EXPECT_TRUE(mark->take());
    node->setScale(2.0f);
    node->setRotation(30.0f);
    // No frame has run since the last take, so the unfinished move cannot have raised it; scale
    // and rotation must not either.
    EXPECT_FALSE(mark->raised());
    // The node keeps its own reference; from here on the mark is reached only through the node.
    mark->release();
    frames(10);
    // The rest of the 6-frame move raised it after the keeper let go.
    EXPECT_TRUE(node->getMoveMark()->raised());
    node->setMoveMark(nullptr);
    // With the mark taken off, setting a position must still work.
    node->setPositionX(1.0f);
    EXPECT_EQ(node->getMoveMark(), nullptr);
}
