#include "board/ShotPreview.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "board/BodyTags.h"
#include "board/BoardUnits.h"
#include "board/ContactListener.h"
#include "board/MapLayer.h"
#include "board/Papaw.h"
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
    air = nullptr;
    for (const auto& m : met) {
        if (m.bubble && m.bubble->category() == BubbleCategory::Air && !inFlight(m.bubble)) {
            air = m.bubble;
            break;
        }
    }
    auto firstOnGrid = [&met](BubbleCategory category) -> Papaw* {
        for (const auto& m : met)
            if (m.bubble && m.bubble->category() == category && !inFlight(m.bubble)) return m.bubble;
        return nullptr;
    };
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
// the shot nor, in the time of a flight, push one that does; those within two cells of
// reach stay, so the bubbles the shot meets keep the neighbours they touch.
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
    // Two cells, in metres.
    static constexpr float kKeptAround = 2.0f * 65.0f / kPointsPerMetre;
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

}  // namespace

RowCol ShotPreview::landingCell(const MapLayer& board, Papaw& shot, const b2Vec2& velocity, float dt) {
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
                world->DestroyBody(c.body);
                c.body = nullptr;
            }
        }
        listener.met().clear();
        world->Step(dt, MapLayer::kVelocityIterations, MapLayer::kPositionIterations);

        // The frame's rules, on what the step met; the cell is the one noted as it met it.
        Papaw* air = nullptr;
        const Verdict verdict = judge(listener.met(), shot, air);
        if (verdict == Verdict::Lands) {
            const engine::Vec2 at(static_cast<float>(static_cast<int>(synced.x)), static_cast<float>(static_cast<int>(synced.y)));
            return board.nearestFreeCell(at, freed).toRowCol();
        }
        if (verdict == Verdict::Taken) return RowCol(-1, -1);
        if (air) {
            // Off the grid now; its body goes when its removal starts, at the next frame's actions.
            freed.push_back(RowCol(air->getRowIndex(), air->getColumnIndex()));
            if (!air->getIsWaitRemove()) {
                const int wait = engine::DelayTime::create(static_cast<float>(air->getIRemoveIndex()) * Papaw::kRemoveStep)
                                     ->stepsToFinish(dt);
                for (Copied& c : copies)
                    if (c.bubble == air) c.stepsLeft = step + wait;
            }
        }

        // The board's synchronisation: sleeping bubbles are held, the shot keeps its speed.
        for (const Copied& c : copies)
            if (c.body && c.bubble && c.bubble->getIsSleep()) c.body->SetAwake(false);
        const b2Vec2 at = flying->GetPosition();
        synced = engine::Vec2(at.x * kPointsPerMetre, at.y * kPointsPerMetre);
        const b2Vec2 v = flying->GetLinearVelocity();
        const float speed = v.Length();
        if (speed > 0.0f) flying->SetLinearVelocity((MapLayer::kShotSpeed / speed) * v);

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
