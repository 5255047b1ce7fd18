/*
 * Carries a bubble from its data record to its removal. A bubble gets its kind from a level
 * record, a given kind or a random choice among those near the board's lower end; initBody then
 * adds the picture and a Box2D body, hung on springs when there is an anchor. The body can be
 * dropped and rebuilt while the node lives on, so the methods test m_Body and m_Armature before
 * use. Bubbles leave by a delayed, animated removal, an immediate one, a skill's own movement or a
 * fall, and flags keep these stages apart. Changes of body or picture are marked on the board's
 * row.
 */
#include "board/Papaw.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "board/BoardEffects.h"
#include "board/BoardHost.h"
#include "board/BoardUnits.h"
#include "board/GB2ShapeCache.h"
#include "board/MapLayer.h"
#include "board/PapawDown.h"
#include "board/RemoveLogicHooks.h"
#include "data/NumberPattern.h"
#include "data/UpPapawData.h"
#include "engine/base/Random48.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "state/SoundControl.h"

using engine::Armature;
using engine::MovementEventType;
using engine::Vec2;

namespace {

using units::kMetresPerPoint;
constexpr int kMaxNodeName = 63;
constexpr const char* kRemoveLaterKey = "papaw_remove_later";
// Far beyond any field, yet finite: Box2D scales the limit by 1/dt, and FLT_MAX would
// overflow to infinity and turn the massless launcher bodies into NaN.
constexpr float kSpringMaxLength = 1.0e6f;

// The game's one random stream (Random48, seeded at start-up) as a fraction.
float randomFraction() { return engine::Random48::shared().nextFraction(); }

// Puts the colour number into the name pattern and cuts the result to kMaxNodeName characters.
std::string fillColour(const std::string& pattern, int colour) {
    std::string name = NumberPattern::format(pattern, {colour});
    if (name.size() > kMaxNodeName) name.resize(kMaxNodeName);
    return name;
}

b2Vec2 toMetres(const Vec2& p) { return b2Vec2(p.x * kMetresPerPoint, p.y * kMetresPerPoint); }

// chainIndex: the bubble's place in its group, so each pop of a chain sounds a step higher.
void playRemovalSound(BoardHost& host, RemovalSound sound, int chainIndex) {
    switch (sound) {
    case RemovalSound::Pop: host.musicBubbleRemove(chainIndex); break;
    case RemovalSound::Spark: host.musicLightBubbleSpark(); break;
    case RemovalSound::Rock: host.musicRockRemove(); break;
    case RemovalSound::Blast: host.musicBlackHoleBlast(); break;
    case RemovalSound::GemBreak: host.musicGemBreak(); break;
    case RemovalSound::None: break;
    }
}

}  // namespace

Papaw* Papaw::create(const LEVELDATA& record, MapLayer* board) { return engine::createWithInit<Papaw>(record, board); }

Papaw* Papaw::create(const BUBBLE_DATA& kind, MapLayer* board) { return engine::createWithInit<Papaw>(kind, board); }

// On success the bubble belongs to the autorelease pool, so the caller must not delete it; when no
// kind can be chosen the result is null.
Papaw* Papaw::createReadyBubble(MapLayer* board) {
    Papaw* bubble = new Papaw();
    if (bubble->initReadyBubble(board)) {
        bubble->autorelease();
        return bubble;
    }
    delete bubble;
    return nullptr;
}

bool Papaw::init(const BUBBLE_DATA& kind, MapLayer* board) {
    if (!Node::init()) return false;
    m_KindData = kind;
    setRowColIndex(-1, -1);
    m_MapLayer = board;
    return true;
}

bool Papaw::init(const LEVELDATA& record, MapLayer* board) {
    if (!Node::init()) return false;
    m_KindData = PapawData::SharedBubbleDate()->GetBubbleDateByKey(record.key);
    m_KindData.I = record.I;
    m_KindData.C = record.C;
    m_LevelRecord = record;
    // No cell yet; initBody sets the real one, or leaves the bubble off the grid.
    setRowColIndex(-1, -1);
    m_MapLayer = board;
    return true;
}

// Narrows the level's chance list to kinds still present in the last eight rows: with 20 rows it
// looks at 19 down to 12, with 5 at 4 down to 0. If none of them is found there, the whole list is
// returned. A null board gives depth 0, so the search loop never reaches the board pointer.
std::vector<ObjChance> Papaw::readyCandidates(const MapLayer* board) {
    // A copy, so the picked flags set below stay out of the shared level data.
    std::vector<ObjChance> chances = GuankaData::getInstance()->objChances;
    for (ObjChance& entry : chances) entry.picked = false;
    std::vector<ObjChance> candidates;
    const int depth = board ? board->getBoardRow() : 0;
    for (ObjChance& entry : chances) {
        for (int row = depth - 1; row >= depth - 8 && row >= 0 && !entry.picked; --row) {
            for (int column = 0; column < MapLayer::cellsInRow(row); ++column) {
                const Papaw* bubble = board->bubbleAt(row, column);
                if (bubble && bubble->m_KindData.key == entry.Key) {
                    entry.picked = true;
                    candidates.push_back(entry);
                    // Leaves the column loop only; the picked flag in the row loop's condition
                    // ends the rest of the search, so an entry is added once.
                    break;
                }
            }
        }
    }
    return candidates.empty() ? chances : candidates;
}

// Equal shares of the range 0 to 1: with n = 3, r = 0.5 gives 1.5, cut to index 1. An r of 1, or a
// product rounded up to n, would land past the end and falls back to 0. r must not be negative.
size_t Papaw::pickCandidate(float r, size_t n) {
    const auto index = static_cast<size_t>(r * static_cast<float>(n));
    return index >= n ? 0 : index;
}

bool Papaw::initReadyBubble(MapLayer* board) {
    const std::vector<ObjChance> candidates = readyCandidates(board);
    // A level without a chance list loads nothing rather than reading past the list.
    if (candidates.empty()) return false;
    const float r = randomFraction();
    const ObjChance& chosen = candidates[pickCandidate(r, candidates.size())];
    return init(PapawData::SharedBubbleDate()->GetBubbleDateByKey(chosen.Key), board);
}

void Papaw::setRowColIndex(int row, int column) {
    RowIndex = row;
    ColumnIndex = column;
}

int Papaw::colourNumber() const {
    const long value = std::strtol(m_KindData.color.c_str(), nullptr, 10);
    // long can be wider than int, so the value is clamped before the cast. Text that does not
    // start with a number gives 0.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

int Papaw::getBoardRow() const { return m_MapLayer ? m_MapLayer->getBoardRow() : 0; }

// For bodyKind "1" the armature field is a pattern that needs the colour number; for other kinds
// it is the finished name.
std::string Papaw::nodeName() const {
    if (m_KindData.bodyKind == "1") return fillColour(m_KindData.armature, m_KindData.C);
    return m_KindData.armature;
}

// Uses the armature field as it stands, with no colour filled in, which is why initBody builds the
// Static name of a gem with fillColour instead.
std::string Papaw::movementName(const char* suffix) const { return m_KindData.armature + "_" + suffix; }

// The fields are stored first because createBody reads the world, anchor, cell and launcher
// position from them. A kind that is neither plain nor gem gets no picture and no body, and
// addFunction then does nothing either.
void Papaw::initBody(b2World* world, b2Body* anchor, RowCol cell, bool boardBody, int readyPosKind) {
    m_BoardBody = boardBody;
    m_AnchorBody = anchor;
    m_World = world;
    setRowColIndex(cell.row, cell.column);
    m_ReadyPosKind = readyPosKind;

    const bool plain = m_KindData.bodyKind == "0";
    const bool gem = m_KindData.bodyKind == "1" && m_KindData.I == 0;
    if (plain || gem) {
        m_Armature = Armature::create(nodeName());
        markPictures();
        if (m_Armature) {
            m_Armature->setTag(kArmatureTag);
            addChild(m_Armature, 2);
            m_Armature->getAnimation()->play(plain ? movementName("Static")
                                                   : fillColour(m_KindData.armature + "_Static", m_KindData.C));
            createBody();
        }
    }
    if (m_LevelRecord.F != "N") addFunction();
}

// Only a bubble on the grid has a row to mark. The call follows both the making and the destroying
// of a body, so the board can tell that the row changed.
void Papaw::markStates() {
    if (m_MapLayer && isOnGrid()) m_MapLayer->rows().markStates(RowIndex);
}

void Papaw::markLeaving() {
    if (m_MapLayer) m_MapLayer->noteLeaving(this);
}

// MoveLayerUtility keeps what it read of a row's pictures, so a new picture has to be announced
// here or the lowest height could come from the old one.
void Papaw::markPictures() {
    if (m_MapLayer && isOnGrid()) m_MapLayer->rows().markPictures(RowIndex);
}

// The overlay is a child of the picture, so it moves with it, and a bubble without a picture
// cannot have one. IsFunction is set even if the overlay could not be created, hence the separate
// m_Overlay checks elsewhere.
void Papaw::addFunction() {
    if (!m_Armature) return;
    Up_Ddata row = UpPapawData::SharedUpDate()->GetUpDateByKey(m_LevelRecord.F);
    m_Overlay = Armature::create(row.armature);
    if (m_Overlay) {
        m_Overlay->setTag(kOverlayTag);
        m_Armature->addChild(m_Overlay, 6000);
        centreOverlay();
    }
    IsFunction = true;
}

// A child of an animation node sits in the node's own space, whose origin is the lower-left
// corner of its pictures: the overlay goes to the bubble's centre.
void Papaw::centreOverlay() {
    if (m_Overlay && m_Armature) m_Overlay->setPosition(m_Armature->getAnchorPointInPoints());
}

void Papaw::createBody() {
    if (!m_Armature || !m_World || !m_MapLayer) return;
    const Vec2 point =
        isOnGrid() ? m_MapLayer->getPosByRowAndCol(RowIndex, ColumnIndex) : m_MapLayer->getReadyPos(m_ReadyPosKind);
    m_Body = makeBody(*m_World, point);
    // Must follow the assignment of m_Body, so that the row is marked with the body already there.
    markStates();
    if (m_KindData.bodyKind == "1") m_Armature->setAnchorPoint(GB2ShapeCache::sharedGB2ShapeCache()->anchorPointForShape("gem"));
    // The cell position includes the board's scroll offset, while a grid picture is stored without
    // it: at offset 100 a cell at height 800 puts the picture at 700 and the body at the height of
    // 800. A launcher bubble is not scrolled and keeps the point as it is.
    m_Armature->setPosition(isOnGrid() ? point - Vec2(0, m_MapLayer->getBoardOffset()) : point);
    addJoint(point);
}

// A "1" kind takes its fixtures from the cached "gem" shape, whatever m_BoardBody says. The others
// are circles in two forms: heavy, with gravity and no bounce on the board; weightless, smaller
// and fully elastic for the launcher.
b2Body* Papaw::makeBody(b2World& world, const Vec2& point) const {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = toMetres(point);
    // Points at the picture, not at the bubble, so replaceArmature has to renew it whenever the
    // picture changes.
    def.userData.pointer = reinterpret_cast<uintptr_t>(m_Armature);
    if (m_KindData.bodyKind == "1") {
        b2Body* body = world.CreateBody(&def);
        GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(body, "gem");
        return body;
    }
    def.gravityScale = m_BoardBody ? 1.0f : 0.0f;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = m_BoardBody ? 1.0f : 0.5625f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = m_BoardBody ? 1.2f : 0.0f;
    fixture.friction = 0.0f;
    fixture.restitution = m_BoardBody ? 0.0f : 1.0f;
    // This category keeps board circles apart from falling ones: prepareToFall masks out 0x0002,
    // and so do the hairballs.
    fixture.filter.categoryBits = 0x0002;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);
    // Box2D 2.4 leaves a body without density massless, and a massless body meets the
    // walls like a static one: the shot would fly through them. One kilogram, no spin,
    // as older Box2D gave it.
    if (!m_BoardBody) {
        b2MassData mass;
        mass.mass = 1.0f;
        mass.center.SetZero();
        mass.I = 0.0f;
        body->SetMassData(&mass);
    }
    return body;
}

// A bubble given no anchor, or one whose body could not be made, is left without springs.
void Papaw::addJoint(const Vec2& point) {
    if (!m_Body || !m_AnchorBody || !m_World) return;
    m_Jointed = true;
    hangOnSprings(*m_World, *m_AnchorBody, *m_Body, point);
}

// Ties the body to the anchor at four diagonal corners, so it can wobble but is drawn back to its
// cell. Initialize takes the distance between the two given points as the rest length: with the
// body centred on `point` the corners lie 0.1 m apart on both axes, about 0.141 m.
void Papaw::hangOnSprings(b2World& world, b2Body& anchor, b2Body& body, const Vec2& point) {
    const float a = point.x * kMetresPerPoint;
    const float b = point.y * kMetresPerPoint;
    const b2Vec2 c = body.GetPosition();
    const b2Vec2 anchorSide[4] = {{a - 0.2f, b - 0.2f}, {a + 0.2f, b + 0.2f}, {a - 0.2f, b + 0.2f}, {a + 0.2f, b - 0.2f}};
    const b2Vec2 bubbleSide[4] = {
        {c.x - 0.1f, c.y - 0.1f}, {c.x + 0.1f, c.y + 0.1f}, {c.x - 0.1f, c.y + 0.1f}, {c.x + 0.1f, c.y - 0.1f}};
    for (int i = 0; i < 4; ++i) {
        b2DistanceJointDef joint;
        joint.Initialize(&anchor, &body, anchorSide[i], bubbleSide[i]);
        joint.collideConnected = true;
        // 2.8 Hz with no damping of its own. The stiffness is worked out from the masses of the
        // two bodies, so the bubble needs its fixtures before it is hung up.
        b2LinearStiffness(joint.stiffness, joint.damping, 2.8f, 0.0f, &anchor, &body);
        // A spring: free to stretch either way, pulled back towards its rest length.
        joint.minLength = 0.0f;
        joint.maxLength = kSpringMaxLength;
        world.CreateJoint(&joint);
    }
}

// Destroying a joint takes it off the body's list, so the head of the list is read anew until it
// is empty.
void Papaw::removeJoint() {
    if (!m_Body || !m_World) return;
    while (b2JointEdge* edge = m_Body->GetJointList()) m_World->DestroyJoint(edge->joint);
}

// Clearing m_Body makes a second call do nothing and lets showBody build a new one. Box2D forbids
// this during a world step.
void Papaw::removeBody() {
    if (!m_Body) return;
    if (m_World) m_World->DestroyBody(m_Body);
    m_Body = nullptr;
    markStates();
}

// Takes the bubble out of the physics but keeps the node, its cell and its flags of kind, so
// showBody can bring it back.
void Papaw::concealBody() {
    if (!m_Body) return;
    removeJoint();
    removeBody();
    setIsShow(false);
    if (m_Armature) m_Armature->setVisible(false);
    if (m_Overlay) m_Overlay->setVisible(false);
}

// The body is built anew rather than restored: createBody puts it and the picture back on the
// cell, and any wobble from before is lost.
void Papaw::showBody() {
    if (m_Body) return;
    setIsShow(true);
    if (m_Armature) m_Armature->setVisible(true);
    if (m_Overlay) m_Overlay->setVisible(true);
    m_BoardBody = true;
    createBody();
}

// Gives back the body only; visibility and the shown flag stay as they were.
void Papaw::showBody2() {
    if (m_Body) return;
    m_BoardBody = true;
    createBody();
}

// Works once per call: the handler is taken off before `then` runs, so a movement that `then`
// starts does not come back here.
void Papaw::playThen(Armature* node, const std::string& movement, std::function<void()> then) {
    if (!node) return;
    engine::ArmatureAnimation* animation = node->getAnimation();
    animation->play(movement);
    animation->setMovementEventCallFunc([animation, then](Armature*, MovementEventType, const std::string&) {
        animation->setMovementEventCallFunc(nullptr);
        if (then) then();
    });
}

void Papaw::playRound() {
    if (!m_Armature || IsHuoQiuMoving) return;
    m_Armature->getAnimation()->play(movementName("Round"));
}

// Once this flag is set, playRound and playArmature do nothing, so the flight movement is not
// replaced.
void Papaw::playMoving() {
    IsHuoQiuMoving = true;
    IsMoving = true;
    if (m_Armature) m_Armature->getAnimation()->play(movementName("Moving"));
}

void Papaw::playArmature(const char* name) {
    if (!m_Armature || IsHuoQiuMoving) return;
    playThen(m_Armature, movementName(name), [this] {
        // Tested again because playMoving may have been called since this movement began, and
        // Static would then cut its movement short.
        if (!IsHuoQiuMoving) m_Armature->getAnimation()->play(movementName("Static"));
    });
}

void Papaw::playHit() {
    Armature* node = m_Armature;
    // Captures the picture it started on instead of reading m_Armature later, when it may have
    // been swapped.
    playThen(node, "heidong_Hit", [node] { node->getAnimation()->play("heidong_Static01"); });
}

void Papaw::playHit01() {
    Armature* node = m_Armature;
    playThen(node, "heidong_Hit01", [node] { node->getAnimation()->play("heidong_Static02"); });
}

// Takes one life and tells whether there was one to take. From 3 the calls go: 3 to 2 with playHit
// and true, 2 to 1 with playHit01 and true, then false with the count left at 1.
bool Papaw::reduceLife() {
    if (Lefe == 1) return false;
    const int before = Lefe--;
    if (before == 3) playHit();
    if (Lefe == 1) playHit01();
    return true;
}

// The springs can carry a bubble off its cell; this puts the picture back, without the scroll
// offset as in createBody.
void Papaw::placeArmatureAtCell() {
    if (!m_Armature || !m_MapLayer || !isOnGrid()) return;
    m_Armature->setPosition(m_MapLayer->getPosByRowAndCol(RowIndex, ColumnIndex) -
                            Vec2(0, m_MapLayer->getBoardOffset()));
}

// First stage of the normal removal: the bubble stays in place, marked as waiting, until its turn.
// A second call during the wait is ignored, so the host hears of it once.
void Papaw::removeBubble() {
    if (IsWaitRemove) return;
    leaveLauncher();
    BoardHost* host = m_MapLayer ? m_MapLayer->getHost() : nullptr;
    if (host) host->sureRemoveBubble(this);
    placeArmatureAtCell();
    if (GuankaData::getInstance()->levelType == 0 && m_MapLayer && isOnGrid()) {
        if (PapawDown* tile = m_MapLayer->tileAt(RowIndex, ColumnIndex)) tile->playHit();
    }
    setIsWaitRemove(true);
    // The delay grows with the place in the group, so a chain pops one by one: index 0 waits for
    // nothing, index 3 for three steps. The tag lets stepsWithBody find this action again.
    engine::Action* wait = runAction(engine::Sequence::create(
        {engine::DelayTime::create(static_cast<float>(IRemoveIndex) * kRemoveStep),
         engine::CallFunc::create([this] { removeCallback(); })}));
    if (wait) wait->setTag(BodyTags::kRemovalDelayAction);
}

// The frame's actions run before its physics step, animations after it: a body the removal
// callback destroys misses that frame's step, a lightning bubble's (destroyed when its
// removal animation ends) takes part in it.
int Papaw::stepsWithBody(float dt) const {
    // Counts the physics steps the body will still take part in; -1 means no body or no known end.
    // If the callback is 5 frames away an ordinary bubble has 4 steps left, while a lightning
    // bubble whose removal movement takes 10 has 5 - 1 + 10 = 14.
    if (!m_Body) return -1;
    const bool lightning = m_KindData.category == BubbleCategory::Lightning;
    if (IsWaitRemove) {
        const auto* wait = dynamic_cast<const engine::ActionInterval*>(getActionByTag(BodyTags::kRemovalDelayAction));
        if (!wait) return -1;
        const int untilCallback = wait->stepsToFinish(dt);
        if (!lightning) return untilCallback - 1;
        const engine::MovementData* removal =
            m_Armature ? m_Armature->getArmatureData().findMovement(nodeName() + "_Remove") : nullptr;
        const int playing = removal ? engine::ArmatureAnimation::stepsToPlay(*removal, dt) : -1;
        // Without a removal movement the body stays for as long as the bubble does.
        return playing < 0 ? -1 : untilCallback - 1 + playing;
    }
    // removeCallback has already cleared the waiting flag here, so the count comes from the
    // movement now playing.
    if (IsShanDianRemoving && lightning && m_Armature) return m_Armature->getAnimation()->stepsToComplete(dt);
    return -1;
}

void Papaw::addScoreAtArmature(int points) {
    BoardHost* host = m_MapLayer ? m_MapLayer->getHost() : nullptr;
    if (host && m_Armature) {
        // Adds back the scroll offset that the stored picture position leaves out, so the score
        // appears where the bubble is seen.
        host->addScore(points, m_Armature->getPosition() + Vec2(0, m_MapLayer->getBoardOffset()), this);
    }
}

// Second stage, run when the delay ends: rules, score and sound first, then the body, then the
// closing movement. IsRemoveBack lets it run only once per bubble.
void Papaw::removeCallback() {
    if (IsRemoveBack) return;
    placeArmatureAtCell();
    IsRemoveBack = true;
    BoardHost* host = m_MapLayer ? m_MapLayer->getHost() : nullptr;
    RemoveLogicHooks* rules = m_MapLayer ? m_MapLayer->getRemoveLogic() : nullptr;
    if (rules) rules->checkRoundBall(this);

    const bool lightning = m_KindData.category == BubbleCategory::Lightning;
    if (m_Armature && host) {
        const BubbleTraits& traits = traitsOf(m_KindData.category);
        if (traits.removalPoints > 0) addScoreAtArmature(traits.removalPoints);
        playRemovalSound(*host, traits.sound, IRemoveIndex);
    }
    if (host && IsZhaDan) host->musicBombExplode();
    if (host && IsHuoQiu) host->musicFlameBubble();
    // The body is squared up with the picture. This matters for a lightning bubble, whose body
    // lives on through the movement.
    if (m_Body && isOnGrid()) m_Body->SetTransform(toMetres(m_MapLayer->getPosByRowAndCol(RowIndex, ColumnIndex)), 0.0f);

    setIsWaitRemove(false);
    setIsRemoving(true);
    if (lightning) {
        IsShanDianRemoving = true;
    } else {
        removeBody();
    }
    if (!m_Armature) {
        // With no picture there is no movement whose end could take the node away, so it goes now.
        removeFromParent();
        return;
    }
    if (lightning && rules) {
        BoardEffects::lightningRow(m_MapLayer, RowIndex);
        rules->checkLightningBall(this);
        // The lightning check comes first, so the search for bubbles to drop sees the board as
        // that check left it.
        rules->FallBubble(rules->checkFallBubble());
    }
    placeArmatureAtCell();
    m_Armature->getAnimation()->play(nodeName() + "_Remove");
    BoardEffects::burstShards(m_MapLayer, m_Armature);
    if (IsFunction && m_Overlay) m_Overlay->getAnimation()->play("fx_yunduo_Remove");
    if (m_KindData.armature == "fx_cat") SoundControl::sharedSoundControl()->playEffect("catsave");

    engine::ArmatureAnimation* animation = m_Armature->getAnimation();
    animation->setFrameEventCallFunc([this](engine::Bone*, const std::string&, int, int) {
        if (BoardHost* h = m_MapLayer ? m_MapLayer->getHost() : nullptr) h->showRemoveBubble(this);
    });
    animation->setMovementEventCallFunc([this, animation](Armature*, MovementEventType, const std::string&) {
        animation->setMovementEventCallFunc(nullptr);
        // Only a lightning bubble still has a body here. It has to go before the node does, since
        // its user data points at the picture.
        if (m_KindData.category == BubbleCategory::Lightning) removeBody();
        removeFromParent();
    });
    setTag(kRemovingTag);
}

// Part of each removal path that starts here, so the board lets go of a launcher bubble before its
// node can be freed.
void Papaw::leaveLauncher() {
    if (m_MapLayer) m_MapLayer->forgetLauncherBubble(this);
}

// Removal with no delay, movement, score or sound. Leaving the parent may free the bubble, so it
// comes last.
void Papaw::removeBubble2() {
    leaveLauncher();
    setIsRemoving(true);
    if (m_KindData.category == BubbleCategory::Lightning) IsShanDianRemoving = true;
    removeBody();
    removeFromParent();
}

void Papaw::guanziRemoveBubble() {
    // The key makes repeated calls count as one: while a removal is pending, another call neither
    // adds a second nor restarts the delay.
    if (isScheduled(kRemoveLaterKey)) return;
    scheduleOnce([this](float) { removeBubble2(); }, kLostShotDelay, kRemoveLaterKey);
}

void Papaw::removeBubbleLater() { guanziRemoveBubble(); }

// Shared exit of the skill bubbles: the body goes at once and the node after `movement`. With
// setRemoving false only IsRemove is written and setIsRemoving is not called.
void Papaw::specialRemoval(const char* movement, bool setRemoving) {
    leaveLauncher();
    if (setRemoving) {
        setIsRemoving(true);
    } else {
        IsRemove = true;
    }
    removeBody();
    if (BoardHost* host = m_MapLayer ? m_MapLayer->getHost() : nullptr) host->showRemoveBubble(this);
    if (!m_Armature) return;
    playThen(m_Armature, movement, [this] { removeFromParent(); });
}

void Papaw::removeHuoQiu() {
    specialRemoval("fx_fireball_Remove", true);
    if (BoardHost* host = m_MapLayer ? m_MapLayer->getHost() : nullptr) host->musicFlameBubble();
}

void Papaw::removeZhaDan() {
    specialRemoval("fx_zhadan_Remove", true);
    if (BoardHost* host = m_MapLayer ? m_MapLayer->getHost() : nullptr) host->musicBombExplode();
}

void Papaw::removeCaiQiu() { specialRemoval("fx_caiqiu_Remove", false); }

void Papaw::removeYunduo() {
    if (!IsFunction) return;
    // Cleared first, so a later call does not play the overlay's removal again.
    IsFunction = false;
    if (m_Overlay) m_Overlay->getAnimation()->play("fx_yunduo_Remove");
}

// Cuts the bubble loose and changes what it can hit. It now has the hairballs' category and a mask
// without 0x0002, so it drops past the round bubbles still hanging. The loop is needed because a
// body may have several fixtures.
void Papaw::prepareToFall(float density, float friction, float restitution) {
    Isfall = true;
    setIsRemoving(true);
    removeJoint();
    removeYunduo();
    if (!m_Body) return;
    for (b2Fixture* f = m_Body->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter;
        filter.categoryBits = 0x0004;
        filter.maskBits = 0xFFFF & ~0x0002;
        filter.groupIndex = 0;
        f->SetFilterData(filter);
        f->SetDensity(density);
        f->SetFriction(friction);
        f->SetRestitution(restitution);
    }
}

void Papaw::fallBubble() {
    prepareToFall(100.0f, 10.8f, 0.6f);
    if (!m_Body) return;
    // Drawn in a fixed order, and only when there is a body; changing either would shift the
    // shared random stream for whatever draws next.
    const float r1 = randomFraction(), r2 = randomFraction(), r3 = randomFraction(), r4 = randomFraction();
    const b2Vec2 centre = m_Body->GetWorldCenter();
    // The two sideways pushes add up to 20 * (r2 - r1), between -20 and 20: with 0.25 and 0.75 it
    // is 10 to the right. The downward push lies between 30 and 50.
    m_Body->ApplyLinearImpulse(b2Vec2(-20.0f * r1, 0.0f), centre, true);
    m_Body->ApplyLinearImpulse(b2Vec2(20.0f * r2, 0.0f), centre, true);
    m_Body->ApplyLinearImpulse(b2Vec2(0.0f, -30.0f - 20.0f * r3), centre, true);
    m_Body->SetAngularVelocity(5.0f * r4);
}

// Releases the bubble without a push or spin, and so without using the random stream.
void Papaw::fallBubble2() { prepareToFall(1000.0f, 5.8f, 0.6f); }

// Swaps the picture but keeps its place, anchor point, overlay and body. If the new one cannot be
// created nothing has been touched yet and the result is false.
bool Papaw::replaceArmature(const std::string& name, int zOrder) {
    Armature* fresh = Armature::create(name);
    if (!fresh) return false;
    fresh->setTag(kArmatureTag);
    if (m_Armature) {
        fresh->setPosition(m_Armature->getPosition());
        fresh->setAnchorPoint(m_Armature->getAnchorPoint());
        // The overlay belongs to the bubble, not to one picture of it.
        if (m_Overlay) {
            // Taking the overlay off its parent could drop the last reference to it; the guard
            // holds it until the new picture does.
            engine::RefGuard<Armature> keep(m_Overlay);
            m_Overlay->removeFromParentAndCleanup(false);
            fresh->addChild(m_Overlay, 6000);
        }
        // The old picture must stop reporting its moves for this row before it goes.
        m_Armature->setMoveMark(nullptr);
        m_Armature->removeFromParent();
    }
    m_Armature = fresh;
    markPictures();
    addChild(m_Armature, zOrder);
    centreOverlay();
    // Without this the body would still point at the picture just removed.
    if (m_Body) m_Body->GetUserData().pointer = reinterpret_cast<uintptr_t>(m_Armature);
    return true;
}

void Papaw::convertToSkill(const std::string& name, bool fireball, bool bomb, bool rainbow) {
    replaceArmature(name, 2);
    // Later names are built from this field, so removal will look for the skill's own "_Remove"
    // movement.
    m_KindData.armature = name;
    IsHuoQiu = fireball;
    IsZhaDan = bomb;
    IsCaiQiu = rainbow;
    // A fireball passes through bubbles; bombs and rainbows hit them.
    if (b2Fixture* first = m_Body ? m_Body->GetFixtureList() : nullptr) first->SetSensor(fireball);
    if (m_Armature) m_Armature->getAnimation()->play(name + "_Round");
    IsSkill = true;
    // Raised above its siblings so that the fireball or bomb is drawn over them; a rainbow keeps
    // its order.
    if ((fireball || bomb) && getParent()) getParent()->reorderChild(this, 5001);
}

void Papaw::changeToHuoQiu() { convertToSkill("fx_fireball", true, false, false); }

void Papaw::changeToZhaDan() { convertToSkill("fx_zhadan", false, true, false); }

void Papaw::changeToCaiQiu() { convertToSkill("fx_caiqiu", false, false, true); }

// The armature field keeps its unfilled pattern and only C changes, so a gem can be recoloured
// again.
void Papaw::changeBaoshiColor(int colour) {
    m_KindData.C = colour;
    replaceArmature(fillColour(m_KindData.armature, colour), 2);
}
