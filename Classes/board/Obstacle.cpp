/*
 * Runs a hairball: a holder node with a static Box2D circle and a colour animation that can be
 * swapped. Set-up makes the holder, then the animation, then the body, whose user data points at
 * the holder. Later calls work through m_Level and m_Armature: a level change swaps the animation
 * before playing on it, and a hit raises the bubble's count before scoring it through the board's
 * host. One-off movements hand over to the idle through a movement callback, and removal takes the
 * body first and the node last.
 */
#include "board/Obstacle.h"

#include "board/BoardHost.h"
#include "board/BoardUnits.h"
#include "board/MapLayer.h"
#include "board/Papaw.h"
#include "board/RemoveLogicHooks.h"
#include "engine/armature/Armature.h"
#include "engine/render/Sprite.h"

using engine::Armature;
using engine::MovementEventType;
using engine::Vec2;

namespace {

using units::kPointsPerMetre;

// Board points, not metres; createBody converts them. The index is the place number that
// placePoint checks.
constexpr Vec2 kPlaces[Obstacle::kPlaceCount] = {
    {100, 470}, {210, 420}, {250, 510}, {490, 420}, {560, 520}, {640, 430},
};

}  // namespace

Vec2 Obstacle::placePoint(int place) {
    if (place < 0 || place >= kPlaceCount) return Vec2();
    return kPlaces[place];
}

const char* Obstacle::armatureName(int level) {
    switch (level) {
        case kBlue:
            return "fx_maoqiu_lan";
        case kYellow:
            return "fx_maoqiu_huang";
        case kRed:
            return "fx_maoqiu_hong";
        default:
            return "";
    }
}

// The base is multiplied by the hit count and doubled from the fourth hit on. Yellow at combo 5
// with 4 hits gives 50 * 4 = 200, doubled to 400; at combo 4 the base is still 25, so the same hit
// gives 200. A level outside the three colours scores 0.
int Obstacle::hitPoints(int level, int comboCount, int hits) {
    const bool longCombo = comboCount > kLongCombo;
    int base = 0;
    if (level == kBlue) base = longCombo ? 25 : 10;
    if (level == kYellow) base = longCombo ? 50 : 25;
    if (level == kRed) base = longCombo ? 100 : 50;
    const int points = base * hits;
    return hits > 3 ? points * 2 : points;
}

Obstacle* Obstacle::create(int place, MapLayer* board) { return engine::createWithInit<Obstacle>(place, board); }

bool Obstacle::init(int place, MapLayer* board) {
    if (!Node::init()) return false;
    m_Board = board;
    m_World = board ? board->getWorld() : nullptr;
    const Vec2 point = placePoint(place);
    m_Holder = engine::Sprite::create();
    // The frame's body sync keeps it there; placed now so the first frame draws it in place.
    m_Holder->setPosition(point);
    addChild(m_Holder);
    replaceArmature(kBlue);
    m_Holder->setTag(kHolderTag);
    createBody(point);
    playArmature("fx_maoqiu_lan_Add");
    return true;
}

// Without a world the hairball is only a picture and m_Body stays null.
void Obstacle::createBody(const Vec2& point) {
    if (!m_World) return;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(point.x / kPointsPerMetre, point.y / kPointsPerMetre);
    // Stored as a Node pointer, so code that reads it back must cast to Node first, not straight
    // to Sprite.
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<engine::Node*>(m_Holder));
    m_Body = m_World->CreateBody(&def);

    b2CircleShape circle;
    circle.m_radius = kRadiusMetres;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = kDensity;
    fixture.friction = 0.0f;
    fixture.restitution = kRestitution;
    fixture.isSensor = false;
    fixture.filter.categoryBits = kCategoryBits;
    // The mask leaves out only bit 0x0002, the category Papaw gives its round bodies.
    // Papaw::prepareToFall moves a bubble to 0x0004 with a mask that admits this circle, so the
    // two can touch only from then on.
    fixture.filter.maskBits = kMaskBits;
    fixture.filter.groupIndex = 0;
    m_Body->CreateFixture(&fixture);
}

// Starts no movement, so callers play one afterwards. If creation fails m_Armature is null, which
// the play methods check.
void Obstacle::replaceArmature(int level) {
    if (m_Armature) m_Holder->removeChild(m_Armature);
    m_Armature = Armature::create(armatureName(level));
    if (!m_Armature) return;
    m_Armature->setTag(kArmatureTag);
    m_Holder->addChild(m_Armature, kArmatureZ);
}

void Obstacle::addLevel() {
    if (m_Level == kBlue) {
        replaceArmature(kYellow);
        m_Level = kYellow;
        playArmature("fx_maoqiu_huang_Add");
    } else if (m_Level == kYellow) {
        replaceArmature(kRed);
        m_Level = kRed;
        playArmature("fx_maoqiu_hong_Add");
    }
}

void Obstacle::changeToHong() {
    m_Level = kRed;
    replaceArmature(kRed);
    playArmature("fx_maoqiu_hong_Add02");
}

void Obstacle::addScore(Papaw* bubble) {
    if (!bubble) return;
    // Counted first, so the score uses the new total: a bubble arriving with 2 is scored as 3
    // hits.
    bubble->setNum(bubble->getNum() + 1);
    RemoveLogicHooks* rules = m_Board ? m_Board->getRemoveLogic() : nullptr;
    const int combo = rules ? rules->getComboCount() : 0;
    BoardHost* host = m_Board ? m_Board->getHost() : nullptr;
    if (host) {
        host->addBigScore(hitPoints(m_Level, combo, bubble->getNum()), m_Holder->getPosition());
        host->musicCollideMao(this);
    }
    playHit();
}

// m_Level must match the colour on show, because the name is looked up in the current animation:
// yellow with "_Hit" asks for "fx_maoqiu_huang_Hit".
std::string Obstacle::movementOfLevel(const char* suffix) const { return std::string(armatureName(m_Level)) + suffix; }

void Obstacle::playThenIdle(const std::string& movement,
                            void (Obstacle::*handler)(Armature*, MovementEventType, const std::string&)) {
    if (!m_Armature) return;
    engine::ArmatureAnimation* animation = m_Armature->getAnimation();
    animation->play(movement);
    animation->setMovementEventCallFunc(
        [this, handler](Armature* armature, MovementEventType type, const std::string& name) {
            (this->*handler)(armature, type, name);
        });
}

void Obstacle::playArmature(const char* movement) { playThenIdle(movement, &Obstacle::ArmatureCallback); }

void Obstacle::playHit() { playThenIdle(movementOfLevel("_Hit"), &Obstacle::ArmatureCallback2); }

void Obstacle::playIdle() {
    if (m_Armature) m_Armature->getAnimation()->play(movementOfLevel("_Static"));
}

// A start only says the movement began; the idle waits for its end.
void Obstacle::ArmatureCallback(Armature* armature, MovementEventType type, const std::string&) {
    if (type == MovementEventType::START) return;
    // Cleared before the idle starts, or the idle's own events would come back here and restart
    // it.
    armature->getAnimation()->setMovementEventCallFunc(nullptr);
    playIdle();
}

void Obstacle::ArmatureCallback2(Armature* armature, MovementEventType type, const std::string& movement) {
    ArmatureCallback(armature, type, movement);
}

void Obstacle::removeCallback(Armature* armature, MovementEventType type, const std::string&) {
    if (type == MovementEventType::START) return;
    armature->getAnimation()->setMovementEventCallFunc(nullptr);
    // This may free the hairball, so nothing after it may touch a member.
    removeFromParent();
}

void Obstacle::removeMaoQiu() {
    // The body goes before the movement plays, so bubbles no longer bounce off a hairball that is
    // on its way out.
    removeBody();
    // Without its animation nothing would ever end the removal, so the node goes now.
    if (!m_Armature) {
        removeFromParent();
        return;
    }
    engine::ArmatureAnimation* animation = m_Armature->getAnimation();
    animation->play(movementOfLevel("_Remove"));
    animation->setMovementEventCallFunc([this](Armature* armature, MovementEventType type, const std::string& name) {
        removeCallback(armature, type, name);
    });
}

// A second call does nothing, since m_Body is null by then. Box2D forbids destroying bodies and
// joints during a world step, so this must not run from a contact callback.
void Obstacle::removeBody() {
    if (!m_Body || !m_World) return;
    while (b2JointEdge* edge = m_Body->GetJointList()) m_World->DestroyJoint(edge->joint);
    m_World->DestroyBody(m_Body);
    m_Body = nullptr;
}
