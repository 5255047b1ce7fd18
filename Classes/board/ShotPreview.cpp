#include "board/ShotPreview.h"

#include <memory>
#include <vector>

#include "board/BoardUnits.h"
#include "board/ContactListener.h"
#include "board/MapLayer.h"
#include "board/Papaw.h"
#include "data/BubbleCategory.h"
#include "engine/armature/Armature.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"

namespace {

using units::kPointsPerMetre;

// The contact rules of the board's listener, for one shot: what it meets first decides.
class FirstLanding : public b2ContactListener {
public:
    explicit FirstLanding(b2Body* shot) : m_Shot(shot) {}

    // As the board's listener takes a plain shot's first contacts: hairballs, walls and jar
    // rims only sound, a bubble being skipped is not met, air lets it through; anything
    // else with a picture (a bubble, the ceiling, a jar) stops it.
    void BeginContact(b2Contact* contact) override {
        if (m_Landed) return;
        engine::Node* node = ContactListener::nodeOf(otherThanShot(contact));
        if (!node) return;
        const int tag = node->getTag();
        if (tag == ContactListener::kHairballTag || tag == ContactListener::kWallTag ||
            (tag >= ContactListener::kFirstRimTag && tag <= ContactListener::kLastRimTag))
            return;
        if (Papaw* bubble = ContactListener::bubbleOf(node)) {
            if (bubble->getIsSkip()) return;
            // An air bubble the shot passes is taken off the grid by the frame's rules.
            if (bubble->category() == BubbleCategory::Air && bubble->isOnGrid()) m_AirThisStep.push_back(bubble);
            if (traitsOf(bubble->category()).shotsPassThrough) return;
        }
        m_Landed = true;
    }
    // The frame's rules take off the first air bubble met in it; the rest stay.
    void endOfStep(std::vector<RowCol>& freed) {
        if (!m_AirThisStep.empty()) {
            freed.push_back(RowCol(m_AirThisStep.front()->getRowIndex(), m_AirThisStep.front()->getColumnIndex()));
        }
        m_AirThisStep.clear();
    }
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        Papaw* bubble = ContactListener::bubbleOf(ContactListener::nodeOf(otherThanShot(contact)));
        if (bubble && traitsOf(bubble->category()).shotsPassThrough) contact->SetEnabled(false);
    }
    bool landed() const { return m_Landed; }

private:
    b2Fixture* otherThanShot(b2Contact* contact) const {
        if (contact->GetFixtureA()->GetBody() == m_Shot) return contact->GetFixtureB();
        if (contact->GetFixtureB()->GetBody() == m_Shot) return contact->GetFixtureA();
        return nullptr;
    }
    b2Body* m_Shot;
    bool m_Landed = false;
    std::vector<Papaw*> m_AirThisStep;
};

void copyFixtures(b2Body* from, b2Body* to) {
    for (b2Fixture* f = from->GetFixtureList(); f; f = f->GetNext()) {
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
    // The same mass as on the board (the shot's is set by hand).
    b2MassData mass;
    from->GetMassData(&mass);
    if (to->GetType() == b2_dynamicBody) to->SetMassData(&mass);
}

// A body of the same type, shapes and place that stays where it is while the shot flies.
b2Body* copyBody(b2World& world, b2Body* from, bool moving) {
    b2BodyDef def;
    def.type = from->GetType();
    def.position = from->GetPosition();
    def.angle = from->GetAngle();
    def.bullet = from->IsBullet();
    def.fixedRotation = from->IsFixedRotation();
    def.allowSleep = from->IsSleepingAllowed();
    def.awake = moving || from->IsAwake();
    def.enabled = from->IsEnabled();
    def.linearDamping = from->GetLinearDamping();
    def.angularDamping = from->GetAngularDamping();
    def.gravityScale = moving ? from->GetGravityScale() : 0.0f;
    def.userData = from->GetUserData();
    b2Body* body = world.CreateBody(&def);
    copyFixtures(from, body);
    return body;
}

}  // namespace

RowCol ShotPreview::landingCell(const MapLayer& board, Papaw& shot, const b2Vec2& velocity, float dt) {
    b2World* real = board.m_World;
    b2Body* shotBody = shot.GetBody();
    if (!real || !shotBody || !shot.m_Armature || !(dt > 0.0f)) return RowCol(-1, -1);
    auto world = std::make_unique<b2World>(real->GetGravity());
    world->SetAllowSleeping(real->GetAllowSleeping());
    world->SetContinuousPhysics(real->GetContinuousPhysics());
    for (b2Body* body = real->GetBodyList(); body; body = body->GetNext())
        if (body != shotBody) copyBody(*world, body, false);
    b2Body* flying = copyBody(*world, shotBody, true);
    flying->SetLinearVelocity(velocity);
    FirstLanding listener(flying);
    world->SetContactListener(&listener);
    // The contact listener reads the shot's picture, placed at the last synchronisation.
    engine::Vec2 synced = shot.m_Armature->getPosition();
    const float lostAbove = engine::Director::getInstance()->getVisibleSize().height + MapLayer::kShotLostAbove;
    // Once above the top, a shot is removed a moment later, as its timer counts the steps.
    float lostFor = -1.0f;
    std::vector<RowCol> freed;
    for (int step = 0; step < kMaxSteps; ++step) {
        world->Step(dt, MapLayer::kVelocityIterations, MapLayer::kPositionIterations);
        if (listener.landed()) {
            const engine::Vec2 at(static_cast<float>(static_cast<int>(synced.x)), static_cast<float>(static_cast<int>(synced.y)));
            return board.nearestFreeCell(at, freed).toRowCol();
        }
        listener.endOfStep(freed);
        if (lostFor >= 0.0f) {
            lostFor += dt;
            if (lostFor >= Papaw::kLostShotDelay) return RowCol(-1, -1);
        }
        const b2Vec2 at = flying->GetPosition();
        synced = engine::Vec2(at.x * kPointsPerMetre, at.y * kPointsPerMetre);
        if (lostFor < 0.0f && synced.y > lostAbove) lostFor = 0.0f;
        const b2Vec2 v = flying->GetLinearVelocity();
        const float speed = v.Length();
        if (speed > 0.0f) flying->SetLinearVelocity((MapLayer::kShotSpeed / speed) * v);
    }
    return RowCol(-1, -1);
}
