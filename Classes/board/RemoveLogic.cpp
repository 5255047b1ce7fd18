/*
 * Turns the contacts noted by the contact listener into the rules of the board. Each update
 * empties the listener's lists kind by kind: a rule finds the shot and what it met, removes or
 * hangs bubbles through MapLayer, and then calls fall, which drops what no longer holds. The
 * contact entries carry raw fixture pointers, so each is looked up in the world before it is read,
 * because an earlier rule may have destroyed it. The second half ends the level: it waits for the
 * board to settle, or clears it and throws the remaining shots one by one before telling the host.
 */
#include "board/RemoveLogic.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "board/BoardHost.h"
#include "board/BoardUnits.h"
#include "board/BottomLayer.h"
#include "board/BubbleGrid.h"
#include "board/ContactListener.h"
#include "board/GridRules.h"
#include "board/MapLayer.h"
#include "board/MoveLayer.h"
#include "board/Obstacle.h"
#include "board/Papaw.h"
#include "board/PapawDown.h"
#include "engine/base/Random48.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "state/GlobalData.h"

using engine::Armature;
using engine::Vec2;

namespace {

constexpr BubbleCategory kAir = BubbleCategory::Air;
constexpr BubbleCategory kLightning = BubbleCategory::Lightning;
constexpr BubbleCategory kRock = BubbleCategory::Rock;
constexpr BubbleCategory kBlackHole = BubbleCategory::BlackHole;
constexpr BubbleCategory kGem = BubbleCategory::Gem;
using units::kDesignWidth;
constexpr const char* kGameOverKey = "rules_game_over";
constexpr const char* kThrowStartKey = "rules_throw_start";
constexpr const char* kThrowKey = "rules_throw";

BubbleCategory categoryOf(const Papaw* bubble) { return bubble->m_KindData.category; }

// A bubble starts with row -1 and gets its row from the grid, so -1 means that it hangs in no
// cell.
bool inFlight(const Papaw* bubble) { return bubble->getRowIndex() == -1; }

// Boosters in flight are off the grid in both coordinates.
bool boosterInFlight(const Papaw* bubble) { return bubble->getRowIndex() == -1 && bubble->getColumnIndex() == -1; }

// A fallen bubble that came to rest outside the jars (on a rim, say) sleeps there for
// good; waiting for it would never end the level.
bool restingForGood(const Papaw* bubble, const b2Body* body) { return bubble->getIsfall() && !body->IsAwake(); }

// A bubble waiting out its staggered removal delay has not scored yet: the end of the level
// waits for it as for one being removed.
bool stillBusy(const Papaw* bubble, const b2Body* body) {
    return (bubble->getIsMoving() || bubble->getIsRemoving() || bubble->getIsWaitRemove()) &&
           !restingForGood(bubble, body);
}

}  // namespace

RemoveLogic* RemoveLogic::create(MapLayer* board) {
    auto* rules = new RemoveLogic();
    if (rules->Init(board)) {
        rules->autorelease();
        return rules;
    }
    delete rules;
    return nullptr;
}

bool RemoveLogic::Init(MapLayer* board) {
    // A missing board makes create delete the object and return null, so the other methods can use
    // m_MapLayer without asking again.
    if (!Node::init() || !board) return false;
    m_MapLayer = board;
    m_World = board->getWorld();
    m_ContactListener = board->getContactListener();
    m_ComboCount = 0;
    return true;
}

void RemoveLogic::update(float) {
    if (!m_ContactListener || !m_MapLayer) return;
    // Once the end sequence runs, landings and boosters are no longer judged, but falling bubbles
    // must still be gathered, scored and heard, so the three calls below stay outside.
    if (!m_MapLayer->isEndSequence()) {
        disposeKongqiBall();
        disposeGemBall();
        disposeShanDianBall();
        // A shot swallowed by a black hole must not land as well, so the landing rule is skipped
        // for this update and contactList is left for the next one.
        if (!disposeHeiDongBall()) disposeContactBall();
        disposeHuoQiuBall();
        disposeZhaDanBall();
        disposeCaiQiuBall();
    }
    disposeGatherBall();
    disposeMaoQiuBall();
    disposeMusic();
}

// Compares the address with the fixtures now in the world and does not read through it. An entry
// may outlive its fixture when a rule run earlier in the same update removed the body, and reading
// it then would touch freed memory.
bool RemoveLogic::isLive(b2Fixture* fixture) const {
    if (!fixture || !m_World) return false;
    for (b2Body* body = m_World->GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f == fixture) return true;
        }
    }
    return false;
}

engine::Node* RemoveLogic::liveNodeOf(b2Fixture* fixture) const {
    return isLive(fixture) ? ContactListener::nodeOf(fixture) : nullptr;
}

Papaw* RemoveLogic::getBubbleByFixture(b2Fixture* fixture) {
    // Reset first, so that a dead fixture or one that belongs to no bubble leaves null here and
    // not the result of the previous lookup.
    m_ContactBubble = nullptr;
    if (!isLive(fixture)) return nullptr;
    auto* node = reinterpret_cast<engine::Node*>(fixture->GetBody()->GetUserData().pointer);
    m_ContactBubble = ContactListener::bubbleOf(node);
    return m_ContactBubble;
}

RemoveLogic::ShotPair RemoveLogic::shotAndTarget(const Contact& contact) {
    Papaw* a = getBubbleByFixture(contact.fixtureA);
    Papaw* b = getBubbleByFixture(contact.fixtureB);
    if (!a || !b) return {};
    // Exactly one of the two must be off the grid. Two hung bubbles, or two shots that touch each
    // other, give an empty pair, which callers recognise by its null shot.
    if (inFlight(a) && !inFlight(b)) return {a, b};
    if (inFlight(b) && !inFlight(a)) return {b, a};
    return {};
}

RemoveLogic::ShotPair RemoveLogic::boosterAndTarget(const Contact& contact) {
    Papaw* a = getBubbleByFixture(contact.fixtureA);
    Papaw* b = getBubbleByFixture(contact.fixtureB);
    if (!a || !b) return {};
    // Unlike shotAndTarget this does not ask that the other bubble hangs in a cell; when both are
    // off the grid the first one counts as the booster. Callers therefore test the booster's own
    // flag as well.
    if (boosterInFlight(a)) return {a, b};
    if (boosterInFlight(b)) return {b, a};
    return {};
}

// The cell comes from the board and not from the shot, so it can still be read after the shot has
// been removed.
RowCol RemoveLogic::hitCell() const { return m_MapLayer->getHitCell().toRowCol(); }

// The set is worked out from the board as it stands, so call this after the cells have been
// emptied. It can run nested, since FallBubble calls it again for a lightning bubble.
void RemoveLogic::fall() { FallBubble(checkFallBubble()); }

// The cell is emptied before the removal starts, so the next fall check no longer counts the
// bubble. Null is accepted, which lets callers pass on the lookup of an empty cell.
void RemoveLogic::removeBubble(Papaw* bubble) {
    if (!bubble) return;
    m_MapLayer->takeOffGrid(bubble);
    bubble->removeBubble();
}

void RemoveLogic::removeBubbleAt(int row, int column) { removeBubble(m_MapLayer->bubbleAt(row, column)); }

// A shot has no cell: it leaves the list (where it is not) and plays its removal.
void RemoveLogic::removeShot(Papaw* shot) { removeBubble(shot); }

// ---- Landing -------------------------------------------------------------------------

void RemoveLogic::disposeContactBall() {
    std::list<Contact>& list = m_ContactListener->contactList;
    // Removing a shot ends its contacts, which takes entries out of this very list.
    const std::vector<Contact> entries(list.begin(), list.end());
    // At most one shot lands per call: the first pair that fits ends the loop, and the remaining
    // entries are dropped by the clear below.
    for (const Contact& entry : entries) {
        Papaw* a = getBubbleByFixture(entry.fixtureA);
        Papaw* b = getBubbleByFixture(entry.fixtureB);
        if (a && b) {
            Papaw* shot = nullptr;
            // A bubble already marked as removed takes part in no landing, whichever side of the
            // contact it is on.
            if (!a->getIsRemove() && !b->getIsRemove()) {
                if (inFlight(a) && !inFlight(b)) shot = a;
                if (inFlight(b) && !inFlight(a)) shot = b;
            }
            // A shot waiting out its removal delay is on its way out already and must not hang
            // itself on the board.
            if (shot && !shot->getIsWaitRemove()) {
                landShotBetweenBubbles(shot);
                break;
            }
            // Two bubbles that make no landing are done with here; the ceiling test below is for
            // contacts with at most one bubble.
            continue;
        }
        engine::Node* nodeA = liveNodeOf(entry.fixtureA);
        engine::Node* nodeB = liveNodeOf(entry.fixtureB);
        Papaw* shot = nullptr;
        // The ceiling is no bubble, so the shot is the bubble found on the opposite side, or null
        // if something else touched it.
        if (nodeA && nodeA->getTag() == MapLayer::kCeilingTag) shot = b;
        if (nodeB && nodeB->getTag() == MapLayer::kCeilingTag) shot = a;
        if (shot && inFlight(shot) && !shot->getIsRemove()) {
            landShotAtCeiling(shot);
            break;
        }
    }
    list.clear();
}

void RemoveLogic::landShotBetweenBubbles(Papaw* shot) {
    // Copied before the shot goes, because the hung bubble is a new object made from this kind and
    // the shot must not be read after its removal.
    const BUBBLE_DATA kind = shot->m_KindData;
    shot->removeBubble2();
    m_ContactBubble = nullptr;
    const RowCol cell = hitCell();
    m_MapLayer->noteLanding(cell);
    BoardHost* host = m_MapLayer->getHost();
    if (m_MapLayer->tileAt(cell.row, cell.column) && host) host->popStarNumber();
    if (Papaw* fresh = fixationNewBubble(kind, cell)) applyLandingRules(fresh);
}

void RemoveLogic::landShotAtCeiling(Papaw* shot) {
    const BUBBLE_DATA kind = shot->m_KindData;
    // Both flags are read while the shot still exists. A shot carrying both counts as a rainbow,
    // since bomb requires that rainbow is false.
    const bool rainbow = shot->getIsCaiQiu();
    const bool bomb = !rainbow && shot->getIsZhaDan();
    shot->removeBubble2();
    m_ContactBubble = nullptr;
    const RowCol cell = hitCell();
    m_MapLayer->noteLanding(cell);
    BoardHost* host = m_MapLayer->getHost();
    if (m_MapLayer->tileAt(cell.row, cell.column) && host) host->popStarNumber();
    if (rainbow || bomb) {
        playBoosterOutAtCell(kind, cell, rainbow);
    } else if (Papaw* fresh = fixationNewBubble(kind, cell)) {
        applyLandingRules(fresh);
    }
}

// A rainbow or bomb that met only the ceiling plays out where it would have landed; it never
// enters the cell table or the bubble list.
void RemoveLogic::playBoosterOutAtCell(const BUBBLE_DATA& kind, RowCol cell, bool rainbow) {
    // Off the board there is no place to play the booster, but the cut-off check still runs as
    // after other landings.
    if (!IsValidPos(cell.row, cell.column)) {
        fall();
        return;
    }
    Papaw* booster = Papaw::create(kind, m_MapLayer);
    if (!booster) return;
    booster->initBody(m_World, m_MapLayer->getAnchorBody(), cell, true, 2);
    m_MapLayer->getBubbleLayer()->addChild(booster, kNewBubbleZ);
    if (booster->m_Armature) {
        // Cell positions are given for an unscrolled board, so the offset is taken off: a cell at
        // height 900 with an offset of 200 puts the picture at 700.
        booster->m_Armature->setPosition(m_MapLayer->getPosByRowAndCol(cell.row, cell.column) -
                                         Vec2(0, m_MapLayer->getBoardOffset()));
    }
    fall();
    if (rainbow) {
        booster->removeCaiQiu();
    } else {
        booster->removeZhaDan();
    }
}

// The order carries the rule: neighbours flagged as function bubbles react first, then the group
// is counted and cleared, then a gem beside the cell is touched. The fall comes last, so that it
// sees all the cells emptied before it.
void RemoveLogic::applyLandingRules(Papaw* bubble) {
    checkRoundYunDuo(bubble);
    execClearBubble(bubble);
    checkGroundGem(bubble);
    fall();
}

// Hangs a new bubble of the given kind in the cell. It returns null when the cell is off the
// board, already taken, or the bubble cannot be made; callers then skip the rules that need the
// new bubble.
Papaw* RemoveLogic::fixationNewBubble(const BUBBLE_DATA& kind, RowCol cell) {
    if (!IsValidPos(cell.row, cell.column) || m_MapLayer->bubbleAt(cell.row, cell.column)) return nullptr;
    Papaw* bubble = Papaw::create(kind, m_MapLayer);
    if (!bubble) return nullptr;
    bubble->initBody(m_World, m_MapLayer->getAnchorBody(), cell, true, 2);
    m_MapLayer->getBubbleLayer()->addChild(bubble, kNewBubbleZ);
    m_MapLayer->hangBubble(bubble, cell);
    if (bubble->m_Armature) {
        bubble->m_Armature->setPosition(m_MapLayer->getPosByRowAndCol(cell.row, cell.column) -
                                        Vec2(0, m_MapLayer->getBoardOffset()));
    }
    // Upwards, so that it springs into place on its joints.
    if (b2Body* body = bubble->GetBody()) body->SetLinearVelocity(b2Vec2(0.0f, kLandingSpring));
    // A lightning neighbour fires at once and clears its whole row. When it sits in the same row
    // as the new bubble, that bubble goes too, so the pointer returned may belong to one already
    // being removed.
    for (const RowCol& next : aroundCells(cell.row, cell.column)) {
        if (Papaw* neighbour = m_MapLayer->bubbleAt(next.row, next.column)) checkLightningBall(neighbour);
    }
    return bubble;
}

// ---- Groups --------------------------------------------------------------------------

std::list<RowCol> RemoveLogic::findSameBubble(Papaw* bubble) {
    if (!bubble) return {};
    const std::string& key = bubble->m_KindData.key;
    // The search starts from the bubble's cell, so the bubble must hang on the grid. Kinds are
    // matched by their key text, not by colour number.
    return GridRules::sameKindGroup(m_MapLayer->bubbles(), RowCol(bubble->getRowIndex(), bubble->getColumnIndex()),
                                    [&key](const Papaw& other) { return other.m_KindData.key == key; });
}

std::list<RowCol> RemoveLogic::findClearBubble(Papaw* bubble) {
    std::list<RowCol> group = findSameBubble(bubble);
    // Too small a group becomes an empty list, so callers can hand the result straight to
    // clearBubble.
    if (group.size() < kMinGroup) group.clear();
    return group;
}

void RemoveLogic::execClearBubble(Papaw* bubble) {
    const std::list<RowCol> group = findClearBubble(bubble);
    BoardHost* host = m_MapLayer->getHost();
    // A group that was too small arrives here empty, so this branch is the miss: the combo ends,
    // and clearBubble below has nothing to do.
    if (group.size() < kMinGroup) {
        playMissEffect();
        m_ComboCount = 0;
        if (host) host->musicShotNotRemove();
        if (m_MapLayer->getBottomLayer()) m_MapLayer->getBottomLayer()->deleteMaoQiu();
    } else {
        // Counts clearing shots in a row: three of them report 1, 2 and 3 to the host, and a miss
        // after that reports 0.
        ++m_ComboCount;
        if (m_MapLayer->getBottomLayer()) m_MapLayer->getBottomLayer()->addMaoQiu();
    }
    if (host) host->gameComb(m_ComboCount);
    clearBubble(group);
}

void RemoveLogic::playMissEffect() {
    const RowCol cell = hitCell();
    const Vec2 at = m_MapLayer->getPosByRowAndCol(cell.row, cell.column) - Vec2(0, m_MapLayer->getBoardOffset());
    playEffectOnce("lightball", "lightball", at, m_MapLayer->getBubbleLayer(), kEffectZ);
}

void RemoveLogic::playEffectOnce(const char* name, const char* movement, const Vec2& at, engine::Node* parent,
                                 int zOrder) {
    Armature* effect = Armature::create(name);
    if (!effect || !parent) return;
    effect->setPosition(at);
    parent->addChild(effect, zOrder);
    effect->getAnimation()->play(movement);
    // Set after play, so that an event raised while the movement starts does not reach the
    // callback, which takes the effect away on the first event it receives, whatever its type.
    effect->getAnimation()->setMovementEventCallFunc(
        [this](Armature* armature, engine::MovementEventType type, const std::string& movement) {
            NewBubbleCallback(armature, type, movement);
        });
}

void RemoveLogic::NewBubbleCallback(Armature* armature, engine::MovementEventType, const std::string&) {
    if (!armature) return;
    // Unhooked before the effect leaves its parent, so that no further event of this armature
    // comes back here.
    armature->getAnimation()->setMovementEventCallFunc(nullptr);
    armature->removeFromParent();
}

void RemoveLogic::clearBubble(const std::list<RowCol>& cells) {
    int index = 1;
    for (const RowCol& cell : cells) {
        Papaw* bubble = m_MapLayer->bubbleAt(cell.row, cell.column);
        if (!bubble) continue;
        // Numbers only the bubbles found, starting at 1: of three cells with the second one empty,
        // the others get 1 and 2. It is set before the removal starts, so that the place in the
        // order is known by then.
        bubble->setIRemoveIndex(index++);
        bubble->removeBubble();
        // Here the removal begins while the bubble still has its cell. The cell must be empty
        // before the caller runs fall, or the group would still be counted.
        m_MapLayer->takeOffGrid(bubble);
    }
}

// ---- Falling -------------------------------------------------------------------------

std::list<RowCol> RemoveLogic::checkFallBubble() {
    // A bubble on its way out no longer holds others up, though it still falls when cut off.
    // The board keeps that per cell: reading a thousand bubbles is what a landing cost.
    const MapLayer* board = m_MapLayer;
    return GridRules::fallSetByCell(board->bubbles(), [board](RowCol cell) {
        // The board's record per cell and the bubble's own two flags must agree, which is why
        // their setters call markLeaving. The check reads the bubble directly, so the predicate
        // may only be asked about filled cells.
        assert(board->rows().leaving(cell) ==
               (board->bubbleAt(cell.row, cell.column)->getIsWaitRemove() ||
                board->bubbleAt(cell.row, cell.column)->getIsRemoving()));
        return !board->rows().leaving(cell);
    });
}

void RemoveLogic::FallBubble(const std::list<RowCol>& cells) {
    for (const RowCol& cell : cells) {
        // Looked up again for each cell, because the list was made earlier: a lightning bubble
        // handled before this one may have emptied the cell through its row or through the nested
        // fall.
        Papaw* bubble = m_MapLayer->bubbleAt(cell.row, cell.column);
        if (!bubble) continue;
        const BubbleCategory category = categoryOf(bubble);
        if (category == kLightning) {
            checkLightningBall(bubble);
            // Without a body (scrolled out of sight) it stays in its cell, and every new
            // fall set would fire it again.
            if (m_MapLayer->bubbleAt(cell.row, cell.column) == bubble) removeBubble(bubble);
            // Clearing a row can cut off bubbles that are not in this list, so a new set is worked
            // out at once. The nesting ends because the lightning bubble has left its cell by now
            // and cannot be found again.
            fall();
        } else if (traitsOf(category).staysWhenUnanchored) {
            // Kinds with this trait do not drop; when they lose their hold they are removed on the
            // spot.
            removeBubble(bubble);
        } else {
            bubble->fallBubble();
            m_MapLayer->takeOffGrid(bubble);
        }
    }
}

// ---- Special bubbles -----------------------------------------------------------------

bool RemoveLogic::checkLightningBall(Papaw* bubble) {
    if (!bubble || categoryOf(bubble) != kLightning) return false;
    const int row = bubble->getRowIndex();
    // Guards the direct access to the cell table below: a lightning bubble that is off the grid
    // has row -1.
    if (!IsValidPos(row, 0)) return false;
    for (int column = 0; column < MapLayer::cellsInRow(row); ++column) {
        Papaw* target = m_MapLayer->bubbles().cells()[row][column];
        // The lightning bubble is part of its own row and goes with it. Bubbles without a body are
        // passed over, and another lightning bubble in the row is only removed, it does not fire
        // again.
        if (target && target->GetBody()) removeBubble(target);
    }
    return true;
}

void RemoveLogic::checkRoundYunDuo(Papaw* bubble) {
    if (!bubble) return;
    for (const RowCol& next : aroundCells(bubble->getRowIndex(), bubble->getColumnIndex())) {
        Papaw* neighbour = m_MapLayer->bubbleAt(next.row, next.column);
        // Chosen by the flag and not by the category, so a neighbour whose flag has been switched
        // off is left alone.
        if (neighbour && neighbour->getIsFunction()) neighbour->removeYunduo();
    }
}

void RemoveLogic::checkRoundBall(Papaw* bubble) {
    if (!bubble || categoryOf(bubble) != BubbleCategory::Plain) return;
    for (const RowCol& next : aroundCells(bubble->getRowIndex(), bubble->getColumnIndex())) {
        Papaw* neighbour = m_MapLayer->bubbleAt(next.row, next.column);
        if (!neighbour || categoryOf(neighbour) != kRock) continue;
        removeBubble(neighbour);
        // Run after each rock, so the next neighbour is looked up on a board that has already
        // dropped what this rock held.
        fall();
    }
    checkRoundYunDuo(bubble);
}

void RemoveLogic::checkGroundGem(Papaw* bubble) {
    if (!bubble) return;
    for (const RowCol& next : aroundCells(bubble->getRowIndex(), bubble->getColumnIndex())) {
        Papaw* covered = m_MapLayer->bubbleAt(next.row, next.column);
        if (!covered || categoryOf(covered) != kGem) continue;
        for (const RowCol& centre : aroundCells(next.row, next.column)) {
            Papaw* gem = m_MapLayer->bubbleAt(centre.row, centre.column);
            if (gem && categoryOf(gem) == kGem && gem->m_KindData.I == 0) {
                // The landing has run the group rule for this bubble already.
                gemTouched(gem, bubble, false);
                return;
            }
        }
        return;
    }
}

void RemoveLogic::disposeGemBall(Papaw* gem, Papaw* other) { gemTouched(gem, other, true); }

void RemoveLogic::gemTouched(Papaw* gem, Papaw* other, bool runGroupRule) {
    if (!gem || !other) return;
    const int colour = other->colourNumber();
    // With a gem whose C is 3, a bubble of colour 3 breaks it, while one of colour 2 passes its
    // colour to changeBaoshiColor and the gem stays. runGroupRule is false when the landing has
    // already counted the group, as a second count would change the combo again.
    if (colour == gem->m_KindData.C) {
        breakGem(gem, other);
        return;
    }
    gem->changeBaoshiColor(colour);
    if (runGroupRule) execClearBubble(other);
    fall();
}

// The gem's covered cells and whatever else touches it go, then the bubble that broke it,
// then the gem itself.
void RemoveLogic::breakGem(Papaw* gem, Papaw* breaker) {
    for (const RowCol& next : aroundCells(gem->getRowIndex(), gem->getColumnIndex())) removeBubbleAt(next.row, next.column);
    removeBubble(breaker);
    removeBubble(gem);
    // A single check at the end is enough, since the surrounding cells, the breaker and the gem
    // have all been taken off by now.
    fall();
}

void RemoveLogic::disposeKongqiBall() {
    std::list<Contact>& list = m_ContactListener->kongqiList;
    for (const Contact& entry : list) {
        const ShotPair pair = shotAndTarget(entry);
        if (!pair.shot || categoryOf(pair.target) != kAir) continue;
        removeBubble(pair.target);
        // Leaving straight after the removal matters, because this loop walks the live list and
        // ending a contact can take entries out of it. The shot is not touched and flies on.
        break;
    }
    list.clear();
}

void RemoveLogic::disposeGemBall() {
    std::list<Contact>& list = m_ContactListener->gemList;
    // The entries are copied and the list is emptied first, so that contacts ending or beginning
    // during the removals cannot disturb the walk. The rules below do the same.
    const std::vector<Contact> entries(list.begin(), list.end());
    list.clear();
    for (const Contact& entry : entries) {
        const ShotPair pair = shotAndTarget(entry);
        if (!pair.shot || categoryOf(pair.target) != kGem) continue;
        Papaw* shot = pair.shot;
        Papaw* gem = pair.target;
        const int colour = shot->colourNumber();
        // The same comparison as in gemTouched, but the shot has no cell yet: on a match it is
        // used up with the gem, otherwise a new bubble of its kind is hung where it hit.
        if (colour == gem->m_KindData.C) {
            breakGem(gem, shot);
        } else {
            const BUBBLE_DATA kind = shot->m_KindData;
            gem->changeBaoshiColor(colour);
            // The shot lands where it met the gem, as a landing between bubbles does.
            m_MapLayer->noteLanding(hitCell());
            Papaw* fresh = fixationNewBubble(kind, hitCell());
            shot->removeBubble2();
            m_ContactBubble = nullptr;
            if (fresh) execClearBubble(fresh);
            // Runs even when no new bubble could be hung.
            fall();
        }
        break;
    }
}

void RemoveLogic::disposeShanDianBall() {
    std::list<Contact>& list = m_ContactListener->shanDianList;
    const std::vector<Contact> entries(list.begin(), list.end());
    list.clear();
    for (const Contact& entry : entries) {
        const ShotPair pair = shotAndTarget(entry);
        if (!pair.shot || categoryOf(pair.target) != kLightning) continue;
        // The row goes first, then the shot, which is used up without landing; one fall then
        // covers both.
        checkLightningBall(pair.target);
        removeShot(pair.shot);
        fall();
        break;
    }
}

bool RemoveLogic::disposeHeiDongBall() {
    std::list<Contact>& list = m_ContactListener->heiDongList;
    const std::vector<Contact> entries(list.begin(), list.end());
    list.clear();
    for (const Contact& entry : entries) {
        const ShotPair pair = shotAndTarget(entry);
        if (!pair.shot || categoryOf(pair.target) != kBlackHole) continue;
        Papaw* hole = pair.target;
        pair.shot->removeBubble2();
        m_ContactBubble = nullptr;
        // A false result means that the hole is used up: it leaves its cell and what hung on it
        // may fall. Otherwise it stays for further shots.
        if (!hole->reduceLife()) {
            removeBubble(hole);
            fall();
        }
        if (BoardHost* host = m_MapLayer->getHost()) host->musicBubbleDropInBlackHole();
        // Tells update that this shot is spent, so that it does not land in the same pass.
        return true;
    }
    return false;
}

void RemoveLogic::disposeHuoQiuBall() {
    std::list<Contact>& list = m_ContactListener->huoQiuList;
    const std::vector<Contact> entries(list.begin(), list.end());
    list.clear();
    for (const Contact& entry : entries) {
        const ShotPair pair = boosterAndTarget(entry);
        // The target must hang in a cell, because boosterAndTarget would also pair the fireball
        // with another bubble in flight.
        if (!pair.shot || !pair.shot->getIsHuoQiu() || inFlight(pair.target)) continue;
        if (categoryOf(pair.target) == kGem) {
            m_MapLayer->takeOffGrid(pair.shot);
            pair.shot->removeHuoQiu();
            // Only a gem stops the fireball. Other targets are removed and the loop goes on, so
            // one update can burn through several bubbles.
            break;
        }
        removeBubble(pair.target);
        fall();
    }
    // Also covers the gem case above, which leaves the loop without a check of its own.
    if (!entries.empty()) fall();
}

void RemoveLogic::disposeZhaDanBall() {
    std::list<Contact>& list = m_ContactListener->zhaDanList;
    const std::vector<Contact> entries(list.begin(), list.end());
    list.clear();
    for (const Contact& entry : entries) {
        const ShotPair pair = boosterAndTarget(entry);
        if (!pair.shot || !pair.shot->getIsZhaDan()) continue;
        const RowCol cell = hitCell();
        // The blast is centred on the board's hit cell and not on the bubble touched; the contact
        // only proves that the bomb has struck. Gems are spared.
        for (const RowCol& next : aroundCells(cell.row, cell.column)) {
            Papaw* neighbour = m_MapLayer->bubbleAt(next.row, next.column);
            if (neighbour && categoryOf(neighbour) != kGem) removeBubble(neighbour);
        }
        m_MapLayer->takeOffGrid(pair.shot);
        pair.shot->removeZhaDan();
        fall();
        break;
    }
}

void RemoveLogic::disposeCaiQiuBall() {
    std::list<Contact>& list = m_ContactListener->caiQiuList;
    const std::vector<Contact> entries(list.begin(), list.end());
    list.clear();
    for (const Contact& entry : entries) {
        const ShotPair pair = boosterAndTarget(entry);
        if (!pair.shot || !pair.shot->getIsCaiQiu()) continue;
        // Copied, because the bubble it comes from is usually removed by the loop below while the
        // key is still being compared.
        const std::string key = pair.target->m_KindData.key;
        const int lowestRow = m_MapLayer->getMoveLayer() ? m_MapLayer->getMoveLayer()->m_LowestRow : 0;
        // Clearing starts a fixed number of rows above the lowest row and runs to the end of the
        // table. A lowest row of 2 with a reach of 5 would give -3, which is held at 0; without a
        // move layer the whole table is searched.
        const int firstRow = std::max(0, lowestRow - kRainbowRowsAbove);
        for (int row = firstRow; row < MapLayer::kRows; ++row) {
            for (int column = 0; column < MapLayer::cellsInRow(row); ++column) {
                Papaw* bubble = m_MapLayer->bubbles().cells()[row][column];
                if (bubble && bubble->m_KindData.key == key && categoryOf(bubble) != kGem) removeBubble(bubble);
            }
        }
        m_MapLayer->takeOffGrid(pair.shot);
        pair.shot->removeCaiQiu();
        fall();
        break;
    }
}

void RemoveLogic::disposeGatherBall() {
    std::list<Contact>& list = m_ContactListener->gatherList;
    const std::vector<Contact> entries(list.begin(), list.end());
    list.clear();
    // There is no early exit here: several bubbles can drop into the jars in one frame, and each
    // has to be taken.
    for (const Contact& entry : entries) {
        engine::Node* sensor = liveNodeOf(entry.fixtureA);
        engine::Node* node = liveNodeOf(entry.fixtureB);
        Papaw* bubble = ContactListener::bubbleOf(node);
        // The listener has to put the jar's sensor first and the bubble second; a pair in the
        // other order is passed over.
        if (!sensor || !bubble) continue;
        m_MapLayer->takeOffGrid(bubble);
        bubble->removeBubbleLater();
        // The sensor's tag tells the bottom layer which jar to play.
        if (m_MapLayer->getBottomLayer()) m_MapLayer->getBottomLayer()->playTubeBall(sensor->getTag());
    }
}

void RemoveLogic::disposeMaoQiuBall() {
    std::list<Contact>& list = m_ContactListener->maoQiuList;
    if (!list.empty()) {
        // Only the first hairball contact of the frame is scored; the others are dropped by the
        // clear below.
        const Contact entry = list.front();
        engine::Node* a = liveNodeOf(entry.fixtureA);
        engine::Node* b = liveNodeOf(entry.fixtureB);
        if (a && b) {
            // After the swap b is the hairball's side whichever way round the contact came. The
            // tagged node is a child of the obstacle, so the score goes to its parent, and the
            // cast gives null if that is something else.
            if (a->getTag() == ContactListener::kHairballTag) std::swap(a, b);
            Papaw* bubble = ContactListener::bubbleOf(a);
            auto* hairball = b->getTag() == ContactListener::kHairballTag ? dynamic_cast<Obstacle*>(b->getParent())
                                                                           : nullptr;
            if (bubble && hairball) hairball->addScore(bubble);
        }
    }
    list.clear();
}

void RemoveLogic::disposeMusic() {
    BoardHost* host = m_MapLayer->getHost();
    // Only whether the list is empty counts: five hits in one frame make a single call to the
    // host. The lists are cleared without a host too, so that they do not grow.
    if (!m_ContactListener->bucketList.empty() && host) host->musicCollodeBucket();
    m_ContactListener->bucketList.clear();
    if (!m_ContactListener->wallList.empty() && host) host->musicBubbleHitWall();
    m_ContactListener->wallList.clear();
}

// ---- End of the level ----------------------------------------------------------------

// Both launcher bubbles go; each leaves its slot as its removal starts.
void RemoveLogic::clerReadyBubble() {
    // Both slots are read and held before either removal starts, because a removal changes the
    // slots and could release the bubble.
    const engine::RefPtr<Papaw> loaded = m_MapLayer->getReadyBubble();
    const engine::RefPtr<Papaw> waiting = m_MapLayer->getNextBubble();
    if (loaded) loaded->removeBubble();
    if (waiting) waiting->removeBubble();
}

bool RemoveLogic::boardBusy() const {
    for (b2Body* body = m_World->GetBodyList(); body; body = body->GetNext()) {
        Papaw* bubble = ContactListener::bubbleOf(reinterpret_cast<engine::Node*>(body->GetUserData().pointer));
        if (bubble && stillBusy(bubble, body)) return true;
    }
    // The walk over the bodies misses bubbles that have lost theirs, so the layer's children are
    // searched as well for removals still playing or waiting.
    for (engine::Node* child : m_MapLayer->getBubbleLayer()->getChildren()) {
        if (child->getTag() == Papaw::kRemovingTag) return true;
        if (const auto* bubble = dynamic_cast<const Papaw*>(child); bubble && bubble->getIsWaitRemove()) return true;
    }
    return false;
}

void RemoveLogic::checkGameOver() {
    // Calling this again while the check is already running changes nothing.
    if (isScheduled(kGameOverKey)) return;
    schedule([this](float dt) { checkGameOverUpdate(dt); }, kGameOverKey, kGameOverInterval);
}

void RemoveLogic::checkGameOverUpdate(float) {
    if (!m_World || boardBusy()) return;
    // Stopped before the host is told, so that the game over is reported once for each wait.
    unschedule(kGameOverKey);
    // A last pass over the rules, so that contacts noted since the previous update still count in
    // the result.
    update(0.0f);
    BoardHost* host = m_MapLayer->getHost();
    engine::logLine("RULES", "GameOverUpdate11 board settled, %d shots left", host ? host->getLaveBubbleNum() : 0);
    if (host) host->gameOver();
}

void RemoveLogic::completiong() {
    if (m_EndStarted || !m_World) return;
    m_World->SetGravity(b2Vec2(0.0f, kEndGravity));
    // Collected first and removed afterwards, because a removal may destroy a body and break the
    // walk through the world's list.
    std::vector<Papaw*> inFlightShots;
    for (b2Body* body = m_World->GetBodyList(); body; body = body->GetNext()) {
        Papaw* bubble = ContactListener::bubbleOf(reinterpret_cast<engine::Node*>(body->GetUserData().pointer));
        if (bubble && bubble->getIsMoving()) inFlightShots.push_back(bubble);
    }
    if (!inFlightShots.empty()) {
        for (Papaw* shot : inFlightShots) removeBubble(shot);
        // Nothing but the gravity has been changed for the ending yet and m_EndStarted is still
        // false, so the whole method simply runs again later, until no bubble is moving.
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kCompleteRetry), engine::CallFunc::create([this] { completiong(); })}));
        return;
    }
    BoardHost* host = m_MapLayer->getHost();
    if (host) host->musicComplete();
    // From here on update skips the shot rules, so the thrown bubbles do not land on the grid.
    m_MapLayer->setEndSequence(true);
    m_EndStarted = true;
    // The top row is what the board hangs from; with it gone, the fall below brings down the rest.
    for (int column = 0; column < MapLayer::cellsInRow(0); ++column) removeBubbleAt(0, column);
    playEffectOnce("fx_shandianEnd", "fx_shandianEnd_Add", m_MapLayer->getPosByRowAndCol(0, 5), m_MapLayer, kEndEffectZ);
    clerReadyBubble();
    if (host) host->musicFireEndBubbleSpark();
    fall();
    schedule([this](float dt) { checkUpdate(dt); }, kThrowStartKey, kThrowStartDelay);
}

void RemoveLogic::checkUpdate(float) {
    // A scheduled call repeats, so it is taken off on its first run and serves as a single delay.
    unschedule(kThrowStartKey);
    throwBubble();
}

void RemoveLogic::throwBubble() {
    // Scheduled before the glow is made, so that a missing animation costs only the glow and not
    // the throwing.
    schedule([this](float dt) { checkThrowBubbleUpdate(dt); }, kThrowKey, kThrowInterval);
    Armature* glow = Armature::create("fx_glowEnd");
    if (!glow) return;
    glow->setPosition(m_MapLayer->getReadyPos(1));
    // Scales with the content width: one and a half times the design width gives 1.5.
    glow->setScale(GlobalData::sharedGlobalData()->contentWidth / kDesignWidth);
    addChild(glow, 0, kGlowTag);
    glow->getAnimation()->play("fx_glowEnd_run");
}

void RemoveLogic::checkThrowBubbleUpdate(float) {
    BoardHost* host = m_MapLayer->getHost();
    // One bubble goes out per tick while the host has shots left: with 3 left, three ticks throw
    // and the fourth begins to wait for the board to settle. Without a host the waiting starts at
    // once.
    if (host && host->getLaveBubbleNum() > 0) {
        throwOneBubble();
        return;
    }
    removeChildByTag(kGlowTag);
    bool busy = false;
    for (b2Body* body = m_World->GetBodyList(); body; body = body->GetNext()) {
        Papaw* bubble = ContactListener::bubbleOf(reinterpret_cast<engine::Node*>(body->GetUserData().pointer));
        if (!bubble) continue;
        if (bubble->m_Armature) bubble->m_Armature->setVisible(true);
        // Once busy is true stillBusy is not asked again, but the loop has to go on, because it
        // also makes the remaining pictures visible.
        busy = busy || stillBusy(bubble, body);
    }
    if (busy) return;
    unschedule(kThrowKey);
    // The result is shown at its own pace.
    m_MapLayer->setHurried(false);
    if (host) host->gameOver();
}

void RemoveLogic::throwOneBubble() {
    BoardHost* host = m_MapLayer->getHost();
    // Counted off before the bubble is made, so that a failed creation still uses up the shot and
    // the throwing comes to an end. The caller has checked that there is a host.
    host->reduceBubble(1);
    Papaw* bubble = Papaw::createReadyBubble(m_MapLayer);
    if (!bubble) return;
    // The cell (-1, -1) puts the body at ready spot 1 and keeps the bubble out of the grid.
    bubble->initBody(m_World, m_MapLayer->getAnchorBody(), RowCol(-1, -1), true, 1);
    if (bubble->m_Armature) bubble->m_Armature->setPosition(m_MapLayer->getReadyPos(1));
    m_MapLayer->addChild(bubble, kNewBubbleZ);
    bubble->removeJoint();
    bubble->fallBubble2();
    // Makes the waiting in checkThrowBubbleUpdate count this bubble as busy until it is removed or
    // comes to rest for good.
    bubble->setIsMoving(true);
    bubble->setIsReadyShow(true);
    b2Body* body = bubble->GetBody();
    if (body && body->GetType() == b2_dynamicBody) {
        // Drawn into two named values, so that the order of the draws is fixed. The sideways
        // impulses add up to 30 * (u2 - u1): 0.2 and 0.7 give -6 + 21 = 15 to the right, and equal
        // draws send the bubble straight up with 80.
        const float u1 = engine::Random48::shared().nextFraction();
        const float u2 = engine::Random48::shared().nextFraction();
        const b2Vec2 centre = body->GetWorldCenter();
        body->ApplyLinearImpulse(b2Vec2(-30.0f * u1, 0.0f), centre, true);
        body->ApplyLinearImpulse(b2Vec2(30.0f * u2, 0.0f), centre, true);
        body->ApplyLinearImpulse(b2Vec2(0.0f, 80.0f), centre, true);
    }
    host->musicShotLaveBubble();
}
