#include "board/ShotPreview.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "board/BodyTags.h"
#include "board/BoardUnits.h"
#include "board/ContactListener.h"
#include "board/BoardHost.h"
#include "board/MapLayer.h"
#include "board/MoveLayer.h"
#include "board/MoveLayerUtility.h"
#include "board/Papaw.h"
#include "board/ScrollRules.h"
#include "data/BubbleCategory.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"

namespace {

using units::kPointsPerMetre;
// The scheduler's: a timer fires once its time is reached within this much.
constexpr double kTimerEpsilon = 1e-6;

bool inFlight(const Papaw* bubble) { return bubble->getRowIndex() == -1; }

// What the shot met in one step, as the board's listener files it for a plain shot:
// hairballs, walls and jar rims only sound and a bubble being skipped is not met; the rest
// waits for the frame's rules.
class ShotContacts : public b2ContactListener {
public:
    struct Met {
        engine::Node* node;
        Papaw* bubble;  // null for the ceiling, a jar and the like
    };

    explicit ShotContacts(b2Body* shot) : m_Shot(shot) {}

    void BeginContact(b2Contact* contact) override {
        engine::Node* node = ContactListener::nodeOf(otherThanShot(contact));
        if (!node) return;
        const BodyKind kind = bodyKindOf(node->getTag());
        if (kind == BodyKind::Hairball || kind == BodyKind::Wall || kind == BodyKind::Rim) return;
        Papaw* bubble = ContactListener::bubbleOf(node);
        if (bubble && bubble->getIsSkip()) return;
        m_Met.push_back(Met{node, bubble});
    }
    // As on the board: the shot passes through air and stops dead at a black hole.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        Papaw* bubble = ContactListener::bubbleOf(ContactListener::nodeOf(otherThanShot(contact)));
        if (!bubble) return;
        if (traitsOf(bubble->category()).shotsPassThrough) contact->SetEnabled(false);
        if (bubble->category() == BubbleCategory::BlackHole) m_Shot->SetLinearVelocity(b2Vec2_zero);
    }

    std::vector<Met>& met() { return m_Met; }

private:
    b2Fixture* otherThanShot(b2Contact* contact) const {
        if (contact->GetFixtureA()->GetBody() == m_Shot) return contact->GetFixtureB();
        if (contact->GetFixtureB()->GetBody() == m_Shot) return contact->GetFixtureA();
        return nullptr;
    }
    b2Body* m_Shot;
    std::vector<Met> m_Met;
};

// The kinds the listener files in lists of their own, never as a landing.
bool filedApart(BubbleCategory category) {
    return category == BubbleCategory::Air || category == BubbleCategory::Gem ||
           category == BubbleCategory::Lightning || category == BubbleCategory::BlackHole;
}

enum class Verdict { Flies, Lands, Taken };

// The frame's rules on what a plain shot met in one step, in their order: a gem (broken by a
// shot of its colour, which goes with it; else the shot lands), lightning and a black hole
// (the shot goes), then the first contact that lands it (a bubble on the grid or the ceiling).
// `air` is the air bubble the rules take off the grid this frame, if any.
Verdict judge(const std::vector<ShotContacts::Met>& met, const Papaw& shot, Papaw*& air) {
    auto firstOnGrid = [&met](BubbleCategory category) -> Papaw* {
        for (const auto& m : met)
            if (m.bubble && m.bubble->category() == category && !inFlight(m.bubble)) return m.bubble;
        return nullptr;
    };
    air = firstOnGrid(BubbleCategory::Air);
    if (Papaw* gem = firstOnGrid(BubbleCategory::Gem))
        return shot.colourNumber() == gem->m_KindData.C ? Verdict::Taken : Verdict::Lands;
    if (firstOnGrid(BubbleCategory::Lightning) || firstOnGrid(BubbleCategory::BlackHole)) return Verdict::Taken;
    if (shot.getIsWaitRemove() || shot.getIsRemove()) return Verdict::Flies;
    for (const auto& m : met) {
        if (!m.bubble) {
            if (m.node->getTag() == MapLayer::kCeilingTag) return Verdict::Lands;
        } else if (!filedApart(m.bubble->category()) && !inFlight(m.bubble) && !m.bubble->getIsRemove()) {
            return Verdict::Lands;
        }
    }
    return Verdict::Flies;
}

void copyFixtures(b2Body* from, b2Body* to) {
    // Created last to first: a body's list puts the newest first, so the copy's lists keep
    // the board's order.
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = from->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) {
        b2Fixture* f = *it;
        b2FixtureDef def;
        def.friction = f->GetFriction();
        def.restitution = f->GetRestitution();
        def.restitutionThreshold = f->GetRestitutionThreshold();
        def.density = f->GetDensity();
        def.isSensor = f->IsSensor();
        def.filter = f->GetFilterData();
        def.userData = f->GetUserData();
        const b2Shape* shape = f->GetShape();
        switch (shape->GetType()) {
            case b2Shape::e_circle: {
                b2CircleShape copy = *static_cast<const b2CircleShape*>(shape);
                def.shape = &copy;
                to->CreateFixture(&def);
                break;
            }
            case b2Shape::e_polygon: {
                b2PolygonShape copy = *static_cast<const b2PolygonShape*>(shape);
                def.shape = &copy;
                to->CreateFixture(&def);
                break;
            }
            case b2Shape::e_edge: {
                b2EdgeShape copy = *static_cast<const b2EdgeShape*>(shape);
                def.shape = &copy;
                to->CreateFixture(&def);
                break;
            }
            case b2Shape::e_chain: {
                const auto* chain = static_cast<const b2ChainShape*>(shape);
                b2ChainShape copy;
                copy.CreateChain(chain->m_vertices, chain->m_count, chain->m_prevVertex, chain->m_nextVertex);
                def.shape = &copy;
                to->CreateFixture(&def);
                break;
            }
            default:
                break;
        }
    }
    // The same mass as on the board (the launcher bubbles' is set by hand).
    if (to->GetType() == b2_dynamicBody) {
        b2MassData mass;
        from->GetMassData(&mass);
        to->SetMassData(&mass);
    }
}

// A body as it is: type, shapes, place and motion.
b2Body* copyBody(b2World& world, b2Body* from) {
    b2BodyDef def;
    def.type = from->GetType();
    def.position = from->GetPosition();
    def.angle = from->GetAngle();
    def.linearVelocity = from->GetLinearVelocity();
    def.angularVelocity = from->GetAngularVelocity();
    def.bullet = from->IsBullet();
    def.fixedRotation = from->IsFixedRotation();
    def.allowSleep = from->IsSleepingAllowed();
    def.awake = from->IsAwake();
    def.enabled = from->IsEnabled();
    def.linearDamping = from->GetLinearDamping();
    def.angularDamping = from->GetAngularDamping();
    def.gravityScale = from->GetGravityScale();
    def.userData = from->GetUserData();
    b2Body* body = world.CreateBody(&def);
    copyFixtures(from, body);
    return body;
}

// The springs the bubbles hang on and the ceiling's weld; false for a kind the board never makes.
bool copyJoint(b2World& world, const b2Joint* joint, b2Body* a, b2Body* b) {
    switch (joint->GetType()) {
        case e_distanceJoint: {
            const auto* from = static_cast<const b2DistanceJoint*>(joint);
            b2DistanceJointDef def;
            def.bodyA = a;
            def.bodyB = b;
            def.localAnchorA = from->GetLocalAnchorA();
            def.localAnchorB = from->GetLocalAnchorB();
            def.length = from->GetLength();
            def.minLength = from->GetMinLength();
            def.maxLength = from->GetMaxLength();
            def.stiffness = from->GetStiffness();
            def.damping = from->GetDamping();
            def.collideConnected = from->GetCollideConnected();
            world.CreateJoint(&def);
            return true;
        }
        case e_weldJoint: {
            const auto* from = static_cast<const b2WeldJoint*>(joint);
            b2WeldJointDef def;
            def.bodyA = a;
            def.bodyB = b;
            def.localAnchorA = from->GetLocalAnchorA();
            def.localAnchorB = from->GetLocalAnchorB();
            def.referenceAngle = from->GetReferenceAngle();
            def.stiffness = from->GetStiffness();
            def.damping = from->GetDamping();
            def.collideConnected = from->GetCollideConnected();
            world.CreateJoint(&def);
            return true;
        }
        default:
            return false;
    }
}

// A body that can touch neither the shot nor anything it holds on to plays no part: the
// falling bubbles, which pass through every bubble.
bool meetsShot(b2Body* body, const b2Filter& shot) {
    if (body->GetJointList()) return true;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const b2Filter& own = f->GetFilterData();
        if (own.groupIndex == shot.groupIndex && own.groupIndex != 0) return own.groupIndex > 0;
        if ((own.maskBits & shot.categoryBits) != 0 && (own.categoryBits & shot.maskBits) != 0) return true;
    }
    return false;
}

// Where the shot can go before it meets anything: a straight line folded at the side walls
// (it keeps its speed and climbs all the way). A hanging bubble far from it can neither meet
// the shot nor, in the time of a flight, push one that does; those within a cell of reach
// stay, so the bubbles the shot meets keep the neighbours they touch.
class PathBand {
public:
    PathBand(b2World& world, b2Body& shot, const b2Vec2& velocity) : m_From(shot.GetPosition()), m_Velocity(velocity) {
        for (b2Fixture* f = shot.GetFixtureList(); f; f = f->GetNext()) m_Reach = std::max(m_Reach, f->GetShape()->m_radius);
        float left = FLT_MAX, right = -FLT_MAX;
        for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                engine::Node* node = ContactListener::nodeOf(f);
                if (!node || bodyKindOf(node->getTag()) != BodyKind::Wall || f->GetShape()->GetType() != b2Shape::e_edge) continue;
                const auto* edge = static_cast<const b2EdgeShape*>(f->GetShape());
                const float x = body->GetTransform().p.x + edge->m_vertex1.x;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        m_Low = left + m_Reach;
        m_High = right - m_Reach;
        m_Folds = left < right && m_High > m_Low && velocity.y > 0.0f;
    }
    // Without both walls or for a shot that does not climb, every bubble stays.
    bool near(b2Body& body) const {
        if (!m_Folds) return true;
        const b2Vec2 at = body.GetPosition();
        float extent = 0.0f;
        for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
            const b2AABB& box = f->GetAABB(0);
            extent = std::max({extent, box.upperBound.x - at.x, at.x - box.lowerBound.x, box.upperBound.y - at.y,
                               at.y - box.lowerBound.y});
        }
        const float slope = m_Velocity.x / m_Velocity.y;
        const float reach = (m_Reach + extent + kKeptAround) * std::sqrt(1.0f + slope * slope);
        if (at.y < m_From.y - reach) return false;
        const float span = m_High - m_Low;
        float x = std::fmod(m_From.x + (at.y - m_From.y) * slope - m_Low, 2.0f * span);
        if (x < 0.0f) x += 2.0f * span;
        const float folded = m_Low + (x <= span ? x : 2.0f * span - x);
        return std::fabs(folded - at.x) <= reach;
    }

private:
    // A cell, in metres.
    static constexpr float kKeptAround = 1.0f * 65.0f / kPointsPerMetre;
    b2Vec2 m_From;
    b2Vec2 m_Velocity;
    float m_Reach = 0.0f;
    float m_Low = 0.0f;
    float m_High = 0.0f;
    bool m_Folds = false;
};

// One body of the board's copy and what the frames do to it.
struct Copied {
    b2Body* body;
    Papaw* bubble;
    int stepsLeft;  // steps it still takes part in; -1 for all of them
};

// A bubble on the grid as the copy's frames see it.
struct Hung {
    Papaw* bubble;
    int row;
    int column;
    b2Body* body;  // its body in the copy; null when it has none there
    bool bodyLeftOut;  // it has a body on the board, too far from the path to be copied
    bool shown;
    bool asleep;
    bool gone = false;  // taken off the grid during the flight
    float pictureY;  // its picture's height, before the board offset
};

// The copy as the scrolling's rules see it (ScrollRules): rows get their bodies back or lose
// them as the lowest bubble moves, and a scroll moves the copied anchor.
class CopiedField {
public:
    CopiedField(const MapLayer& board, b2World& world, b2Body* anchor, std::vector<Hung>& hung, std::vector<Copied>& copies,
                float offset)
        : m_Board(board), m_World(world), m_Anchor(anchor), m_Hung(hung), m_Copies(copies), m_Offset(offset) {
        const MoveLayer* layer = board.getMoveLayer();
        m_Up = layer->m_UpLimit;
        m_Down = layer->m_DownLimit;
        m_Speed = layer->m_Speed;
        m_GoingUp = layer->m_GoingUp;
        m_GoingDown = layer->m_GoingDown;
        m_MovingUp = layer->m_Utility->m_MovingUp;
        m_MovingDown = layer->m_Utility->m_MovingDown;
        m_LowestRow = layer->m_Utility->m_LowestRow;
        BoardHost* host = board.getHost();
        m_Panel = host ? host->getUpPannelSize().height : 0.0f;
    }

    bool lowestKnown = false;
    int pendingUntil = 0;  // the frame from which no removal is under way
    int step = 0;

    bool removalPending() const { return step < pendingUntil; }
    float lowestY() {
        if (!lowestKnown) {
            m_Lowest = MoveLayerUtility::lowestOf(m_Board, m_Offset, 0, MapLayer::kRows, &m_LowestRow,
                                                  [this](const Papaw& bubble, float& y) {
                                                      const Hung* h = find(bubble);
                                                      if (!h || h->gone || !bubble.m_Armature) return false;
                                                      y = h->pictureY;
                                                      return true;
                                                  });
            lowestKnown = true;
        }
        return m_Lowest;
    }
    void forgetLowestY() { lowestKnown = false; }
    bool showVisibleBubble() {
        bool shown = false;
        for (Hung& h : m_Hung) {
            if (h.gone) continue;
            h.asleep = ScrollRules::rowAsleep(h.row, m_LowestRow);
            if (h.asleep) {
                if (h.shown && (h.body || h.bodyLeftOut)) {
                    if (h.body) {
                        for (Copied& c : m_Copies)
                            if (c.body == h.body) c.body = nullptr;
                        m_World.DestroyBody(h.body);
                    }
                    h.body = nullptr;
                    h.bodyLeftOut = false;
                    h.shown = false;
                }
            } else if (!h.shown) {
                h.shown = true;
                shown = true;
                if (h.body || h.bodyLeftOut || !h.bubble->m_Armature) continue;
                const engine::Vec2 point = MapLayer::cellPoint(h.row, h.column, m_Offset);
                h.body = h.bubble->makeBody(m_World, point);
                if (m_Anchor) Papaw::hangOnSprings(m_World, *m_Anchor, *h.body, point);
                h.pictureY = point.y - m_Offset;
            }
        }
        return shown;
    }
    void updateBoardOffset() {
        if (m_Anchor) m_Offset = MoveLayer::offsetForAnchor(*m_Anchor);
    }
    float boardOffset() const { return m_Offset; }
    float panelHeight() const { return m_Panel; }
    void stepAnchor(float dy) {
        if (m_Anchor) MoveLayerUtility::stepAnchorBody(*m_Anchor, dy);
    }
    void stopMove() {
        m_MovingUp = false;
        m_MovingDown = false;
    }
    void moveUp() { m_MovingUp = true; }
    void moveDown() { m_MovingDown = true; }
    int upLimit() const { return m_Up; }
    int downLimit() const { return m_Down; }
    float speed() const { return m_Speed; }
    bool& goingUp() { return m_GoingUp; }
    bool& goingDown() { return m_GoingDown; }
    bool& movingUp() { return m_MovingUp; }
    bool& movingDown() { return m_MovingDown; }

    // A body the copy's removals destroyed is no longer the bubble's.
    void forgetBody(const b2Body* body) {
        for (Hung& h : m_Hung)
            if (h.body == body) h.body = nullptr;
    }
    Hung* find(const Papaw& bubble) {
        const int row = bubble.getRowIndex();
        const int column = bubble.getColumnIndex();
        if (row < 0 || row >= MapLayer::kRows || column < 0 || column >= MapLayer::kColumns) return nullptr;
        const int at = m_Index[row][column];
        return at >= 0 && m_Hung[at].bubble == &bubble ? &m_Hung[at] : nullptr;
    }
    void index() {
        for (auto& row : m_Index) row.fill(-1);
        for (size_t i = 0; i < m_Hung.size(); ++i) m_Index[m_Hung[i].row][m_Hung[i].column] = static_cast<int>(i);
    }

private:
    const MapLayer& m_Board;
    b2World& m_World;
    b2Body* m_Anchor;
    std::vector<Hung>& m_Hung;
    std::vector<Copied>& m_Copies;
    std::array<std::array<int, MapLayer::kColumns>, MapLayer::kRows> m_Index{};
    float m_Offset;
    float m_Lowest = 0.0f;
    int m_LowestRow = 0;
    int m_Up = 0;
    int m_Down = 0;
    float m_Speed = 0.0f;
    float m_Panel = 0.0f;
    bool m_GoingUp = false;
    bool m_GoingDown = false;
    bool m_MovingUp = false;
    bool m_MovingDown = false;
};

}  // namespace

bool ShotPreview::stillTrue(const MapLayer& board, const Reading& reading, float drift) {
    const b2World* real = board.getWorld();
    if (!real || reading.timed || reading.bodyCount != real->GetBodyCount() || reading.jointCount != real->GetJointCount())
        return false;
    const float limit = drift * drift;
    for (const auto& [body, at] : reading.bodies)
        if ((body->GetPosition() - at).LengthSquared() > limit) return false;
    return true;
}

RowCol ShotPreview::landingCell(const MapLayer& board, Papaw& shot, const b2Vec2& velocity, float dt, Reading* reading) {
    if (reading) *reading = Reading{};
    b2World* real = board.getWorld();
    b2Body* shotBody = shot.GetBody();
    if (!real || !shotBody || !shotBody->GetFixtureList() || !shot.m_Armature || !(dt > 0.0f)) return RowCol(-1, -1);
    auto world = std::make_unique<b2World>(real->GetGravity());
    world->SetAllowSleeping(real->GetAllowSleeping());
    world->SetWarmStarting(real->GetWarmStarting());
    world->SetContinuousPhysics(real->GetContinuousPhysics());
    world->SetSubStepping(real->GetSubStepping());

    // Bodies and joints are made in the board's order of making (its lists put the newest
    // first), so the copy's islands are solved in the board's order.
    const b2Filter shotFilter = shotBody->GetFixtureList()->GetFilterData();
    std::vector<b2Body*> bodies;
    const PathBand band(*real, *shotBody, velocity);
    for (b2Body* body = real->GetBodyList(); body; body = body->GetNext()) {
        if (body == shotBody) {
            bodies.push_back(body);
            continue;
        }
        Papaw* bubble = ContactListener::bubbleOf(reinterpret_cast<engine::Node*>(body->GetUserData().pointer));
        if (bubble && bubble->isOnGrid() && !band.near(*body)) continue;
        if (meetsShot(body, shotFilter)) bodies.push_back(body);
    }
    std::unordered_map<const b2Body*, b2Body*> copyOf;
    copyOf.reserve(bodies.size());
    std::vector<Copied> copies;
    copies.reserve(bodies.size());
    b2Body* flying = nullptr;
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
        b2Body* copy = copyBody(*world, *it);
        copyOf.emplace(*it, copy);
        if (*it == shotBody) {
            flying = copy;
            continue;
        }
        Papaw* bubble = ContactListener::bubbleOf(reinterpret_cast<engine::Node*>((*it)->GetUserData().pointer));
        copies.push_back(Copied{copy, bubble, bubble ? bubble->stepsWithBody(dt) : -1});
    }
    // The shot leaves its launcher springs as it goes.
    std::vector<b2Joint*> joints;
    for (b2Joint* joint = real->GetJointList(); joint; joint = joint->GetNext()) joints.push_back(joint);
    for (auto it = joints.rbegin(); it != joints.rend(); ++it) {
        b2Joint* joint = *it;
        if (joint->GetBodyA() == shotBody || joint->GetBodyB() == shotBody) continue;
        auto a = copyOf.find(joint->GetBodyA());
        auto b = copyOf.find(joint->GetBodyB());
        if (a != copyOf.end() && b != copyOf.end()) copyJoint(*world, joint, a->second, b->second);
    }
    flying->SetLinearVelocity(velocity);
    flying->SetAwake(true);
    ShotContacts listener(flying);
    world->SetContactListener(&listener);

    // The grid's bubbles, for the scrolling's rules: with or without a body, asleep or not.
    std::vector<Hung> hung;
    for (int row = 0; row < MapLayer::kRows; ++row) {
        for (int column = 0; column < MapLayer::cellsInRow(row); ++column) {
            Papaw* bubble = board.bubbles().cells()[row][column];
            if (!bubble) continue;
            b2Body* own = bubble->GetBody();
            auto copied = own ? copyOf.find(own) : copyOf.end();
            hung.push_back(Hung{bubble, row, column, copied == copyOf.end() ? nullptr : copied->second,
                                own && copied == copyOf.end(), bubble->getIsShow(), bubble->getIsSleep(), false,
                                bubble->m_Armature ? bubble->m_Armature->getPositionY() : 0.0f});
        }
    }
    auto anchor = copyOf.find(board.getAnchorBody());
    CopiedField field(board, *world, anchor == copyOf.end() ? nullptr : anchor->second, hung, copies, board.getBoardOffset());
    field.index();
    // The scrolling waits while the board reloads and while any removal is under way.
    const int busyUntil = board.reloadSteps(dt);
    for (b2Body* body = real->GetBodyList(); body; body = body->GetNext()) {
        Papaw* bubble = ContactListener::bubbleOf(reinterpret_cast<engine::Node*>(body->GetUserData().pointer));
        if (!bubble || !(bubble->getIsShanDianRemoving() || bubble->getIsWaitRemove())) continue;
        const int steps = bubble->stepsWithBody(dt);
        field.pendingUntil = std::max(field.pendingUntil, steps < 0 ? kMaxSteps + 1 : steps);
    }
    if (reading) {
        for (b2Body* body : bodies)
            if (body->GetType() != b2_staticBody) reading->bodies.emplace_back(body, body->GetPosition());
        reading->bodyCount = real->GetBodyCount();
        reading->jointCount = real->GetJointCount();
        reading->timed = field.pendingUntil > 0;
        for (const Copied& c : copies) reading->timed = reading->timed || c.stepsLeft >= 0;
    }

    // The contact listener reads the shot's picture, placed at the last synchronisation.
    engine::Vec2 synced = shot.m_Armature->getPosition();
    const float lostAbove = engine::Director::getInstance()->getVisibleSize().height + MapLayer::kShotLostAbove;
    // Once above the top, a shot is removed a moment later, by a timer counting frames.
    double lostFor = -1.0;
    std::vector<RowCol> freed;
    for (int step = 0; step < kMaxSteps; ++step) {
        // The frame's actions: removals that end now take their bodies away.
        for (Copied& c : copies) {
            if (c.stepsLeft == step && c.body) {
                field.forgetBody(c.body);
                world->DestroyBody(c.body);
                c.body = nullptr;
            }
        }
        listener.met().clear();
        const float offsetAtStep = field.boardOffset();
        world->Step(dt, MapLayer::kVelocityIterations, MapLayer::kPositionIterations);

        // The frame's rules, on what the step met; the cell is the one noted as it met it.
        Papaw* air = nullptr;
        const Verdict verdict = judge(listener.met(), shot, air);
        if (verdict == Verdict::Lands) {
            const engine::Vec2 at(static_cast<float>(static_cast<int>(synced.x)), static_cast<float>(static_cast<int>(synced.y)));
            return board.nearestFreeCell(at, freed, offsetAtStep).toRowCol();
        }
        if (verdict == Verdict::Taken) return RowCol(-1, -1);

        // The board's synchronisation: pictures follow their bodies, sleeping bubbles are
        // held, the shot keeps its speed.
        for (const Copied& c : copies) {
            if (!c.body || !c.bubble) continue;
            const Hung* h = field.find(*c.bubble);
            if (h ? h->asleep : c.bubble->getIsSleep()) c.body->SetAwake(false);
        }
        for (Hung& h : hung)
            if (h.body) h.pictureY = h.body->GetPosition().y * kPointsPerMetre - field.boardOffset();
        const b2Vec2 at = flying->GetPosition();
        synced = engine::Vec2(at.x * kPointsPerMetre, at.y * kPointsPerMetre);
        const b2Vec2 v = flying->GetLinearVelocity();
        const float speed = v.Length();
        if (speed > 0.0f) flying->SetLinearVelocity((MapLayer::kShotSpeed / speed) * v);

        // The frame's scrolling, once the reload is over (the shot is moving).
        field.step = step;
        field.updateBoardOffset();
        field.forgetLowestY();
        if (step >= busyUntil) {
            if (!field.removalPending()) {
                field.lowestY();
                ScrollRules::decide(field);
            }
            ScrollRules::stepUp(field);
            ScrollRules::stepDown(field);
        }

        if (air) {
            // Off the grid now; its body goes when its removal starts, at the next frame's actions.
            freed.push_back(RowCol(air->getRowIndex(), air->getColumnIndex()));
            if (Hung* h = field.find(*air)) h->gone = true;
            if (!air->getIsWaitRemove()) {
                const int wait = engine::DelayTime::create(static_cast<float>(air->getIRemoveIndex()) * Papaw::kRemoveStep)
                                     ->stepsToFinish(dt);
                for (Copied& c : copies)
                    if (c.bubble == air) c.stepsLeft = step + wait;
                field.pendingUntil = std::max(field.pendingUntil, step + wait);
            }
        }

        // The lost shot's timer is scheduled in the frame it climbs past the line, and counts
        // that frame too; its body goes after the frame's rules.
        if (lostFor < 0.0 && synced.y > lostAbove) lostFor = 0.0;
        if (lostFor >= 0.0) {
            lostFor += static_cast<double>(dt);
            if (lostFor + kTimerEpsilon >= static_cast<double>(Papaw::kLostShotDelay)) return RowCol(-1, -1);
        }
    }
    return RowCol(-1, -1);
}
