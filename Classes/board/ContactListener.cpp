/*
 * Sorts Box2D contacts by what the two fixtures stand for and leaves each in a list for the rules
 * to read after the step. BeginContact wraps the contact in a Pair and hands it down a fixed
 * chain: tagged bodies, jar, skipped bubbles, special shots, special targets. The first rule that
 * claims it ends the chain, and what is left counts as a plain hit that stops the shot. The rules
 * share the bubbles' flags and the board's hit cell, so an earlier contact of a step can change
 * how a later one is judged.
 */
#include "board/ContactListener.h"

#include <algorithm>
#include <typeinfo>

#include "board/MapLayer.h"
#include "board/Papaw.h"
#include "engine/scene/Node.h"

// The two sides of one contact as the rules see them.
struct ContactListener::Pair {
    Contact contact;
    engine::Node* a = nullptr;
    engine::Node* b = nullptr;
    BodyKind ka = BodyKind::None;
    BodyKind kb = BodyKind::None;
    // Can be null while the kind says Bubble, when the node's parent is not exactly a Papaw, so
    // the rules test both.
    Papaw* pa = nullptr;
    Papaw* pb = nullptr;

    explicit Pair(b2Contact* c) {
        contact = Contact{c->GetFixtureA(), c->GetFixtureB()};
        a = nodeOf(contact.fixtureA);
        b = nodeOf(contact.fixtureB);
        if (a) ka = bodyKindOf(a->getTag());
        if (b) kb = bodyKindOf(b->getTag());
        pa = bubbleOf(a);
        pb = bubbleOf(b);
    }

    Pair swapped() const {
        Pair other = *this;
        std::swap(other.a, other.b);
        std::swap(other.ka, other.kb);
        std::swap(other.pa, other.pb);
        // The recorded pair keeps Box2D's order whichever side a rule looks at first.
        return other;
    }

    bool bothBubbles() const { return ka == BodyKind::Bubble && kb == BodyKind::Bubble && pa && pb; }
};

namespace {

// Row -1 means no grid cell. Bubbles waiting in the launcher are created with cell (-1, -1) too,
// so this alone does not prove that a bubble is moving.
bool inFlight(const Papaw* bubble) { return bubble && bubble->getRowIndex() == -1; }

}  // namespace

engine::Node* ContactListener::nodeOf(b2Fixture* fixture) {
    if (!fixture) return nullptr;
    // The fixture's own pointer wins because both side walls share one body and need a marker
    // each. Pointers must be stored as Node*, since they are cast back to exactly that.
    if (uintptr_t own = fixture->GetUserData().pointer) return reinterpret_cast<engine::Node*>(own);
    return reinterpret_cast<engine::Node*>(fixture->GetBody()->GetUserData().pointer);
}

Papaw* ContactListener::bubbleOf(engine::Node* node) {
    if (!node || node->getTag() != kBubbleTag) return nullptr;
    // Asked for every body every frame: for a final class comparing the type is the cast.
    engine::Node* parent = node->getParent();
    return parent && typeid(*parent) == typeid(Papaw) ? static_cast<Papaw*>(parent) : nullptr;
}

void ContactListener::storeHitCell(engine::Node* bubbleNode) {
    if (!m_MapLayer) return;
    // Where the node was put at the last synchronisation, in board points.
    const engine::Vec2 at = bubbleNode->getPosition();
    // The cast drops the fraction, so 97.8 is looked up as 97.
    m_MapLayer->recordHitCell(m_MapLayer->GetRowColByPos(static_cast<int>(at.x), static_cast<int>(at.y)));
}

// True means the contact is used up, even when nothing was recorded: a wall touching something
// other than a bubble is claimed here and reaches no later rule.
bool ContactListener::recordTagged(const Pair& pair, BodyKind kind, std::list<Contact>& list) {
    if (pair.ka == kind) {
        if (pair.kb == BodyKind::Bubble) list.push_back(pair.contact);
        return true;
    }
    if (pair.kb == kind) {
        if (pair.ka == BodyKind::Bubble) list.push_back(pair.contact);
        return true;
    }
    return false;
}

// Returns nothing on purpose of the chain: a bubble that falls into a jar is recorded here and the
// same contact still goes on to the later rules.
void ContactListener::recordGather(const Pair& pair) {
    // Only the jar as fixture A: Box2D puts the polygon first against a round bubble.
    if (pair.ka != BodyKind::Gather) return;
    auto* bubble = dynamic_cast<Papaw*>(pair.b->getParent());
    if (bubble && bubble->getIsfall()) gatherList.push_back(pair.contact);
}

bool ContactListener::skipped(const Pair& pair) const {
    if (pair.ka == BodyKind::Bubble && pair.pa && pair.pa->getIsSkip()) return true;
    return pair.kb == BodyKind::Bubble && pair.pb && pair.pb->getIsSkip();
}

// Tries both orders, with fixture A's side first. A flying fireball claims its contact even when
// the other side is no bubble, so it never gets as far as land().
bool ContactListener::fireball(const Pair& pair) {
    for (const Pair& side : {pair, pair.swapped()}) {
        if (side.ka == BodyKind::Bubble && inFlight(side.pa) && side.pa->getIsHuoQiu()) {
            if (side.kb == BodyKind::Bubble) huoQiuList.push_back(pair.contact);
            return true;
        }
    }
    return false;
}

bool ContactListener::bomb(const Pair& pair) {
    for (const Pair& side : {pair, pair.swapped()}) {
        if (side.bothBubbles() && inFlight(side.pa) && side.pa->getIsZhaDan()) {
            storeHitCell(side.a);
            zhaDanList.push_back(pair.contact);
            return true;
        }
    }
    return false;
}

bool ContactListener::rainbow(const Pair& pair) {
    for (const Pair& side : {pair, pair.swapped()}) {
        if (side.bothBubbles() && inFlight(side.pa) && side.pa->getIsCaiQiu()) {
            storeHitCell(side.a);
            caiQiuList.push_back(pair.contact);
            // Limits a rainbow shot to one hit: skipped() turns away its next bubble contacts,
            // including those later in the same step.
            side.pa->setIsSkip(true);
            return true;
        }
    }
    return false;
}

// Black holes and gems also store the shot's cell; air and lightning record just the pair. Other
// categories fall out of the switch, and the loop then tries the swapped side.
bool ContactListener::specialTarget(const Pair& pair) {
    for (const Pair& side : {pair, pair.swapped()}) {
        if (!side.bothBubbles() || !inFlight(side.pa)) continue;
        switch (side.pb->category()) {
            case BubbleCategory::Air:
                kongqiList.push_back(pair.contact);
                return true;
            case BubbleCategory::BlackHole:
                storeHitCell(side.a);
                heiDongList.push_back(pair.contact);
                return true;
            case BubbleCategory::Gem:
                storeHitCell(side.a);
                gemList.push_back(pair.contact);
                return true;
            case BubbleCategory::Lightning:
                shanDianList.push_back(pair.contact);
                return true;
            default:
                break;
        }
    }
    return false;
}

bool ContactListener::land(const Pair& pair) {
    for (const Pair& side : {pair, pair.swapped()}) {
        // The collision flag lets the first touch alone choose the cell. A shot that meets two
        // bubbles in one step puts both pairs in contactList but keeps the hit cell of the first.
        if (side.ka != BodyKind::Bubble || !inFlight(side.pa) || side.pa->getIsCollision()) continue;
        side.pa->setIsShootBubble(false);
        side.pa->setIsCollision(true);
        side.a->setVisible(false);
        // Hiding the node is not enough, because syncNodesWithBodies sets its visibility again
        // from this flag after the step.
        side.pa->setIsReadyShow(false);
        storeHitCell(side.a);
        return true;
    }
    return false;
}

void ContactListener::BeginContact(b2Contact* contact) {
    const Pair pair(contact);
    // The rules below dereference both nodes. Contacts with the floor edge or the anchor body's
    // sensor, which carry no node, end here.
    if (!pair.a || !pair.b) return;
    if (recordTagged(pair, BodyKind::Hairball, maoQiuList)) return;
    if (recordTagged(pair, BodyKind::Wall, wallList)) return;
    if (recordTagged(pair, BodyKind::Rim, bucketList)) return;
    recordGather(pair);
    if (skipped(pair)) return;
    if (fireball(pair) || bomb(pair) || rainbow(pair) || specialTarget(pair)) return;
    contactList.push_back(pair.contact);
    land(pair);
}

void ContactListener::EndContact(b2Contact* contact) {
    const Contact ended{contact->GetFixtureA(), contact->GetFixtureB()};
    // Matches in fixture order, which a contact keeps for its whole life. Entries in the other
    // lists stay until they are drained.
    auto found = std::find(contactList.begin(), contactList.end(), ended);
    if (found != contactList.end()) contactList.erase(found);
}

// Box2D forgets SetEnabled(false) after one step, so the choice is made again in each step the two
// bubbles touch.
void ContactListener::PreSolve(b2Contact* contact, const b2Manifold*) {
    const Pair pair(contact);
    if (pair.bothBubbles()) {
        // Shots pass through air bubbles, and falling bubbles through each other.
        if (inFlight(pair.pa) && traitsOf(pair.pb->category()).shotsPassThrough) contact->SetEnabled(false);
        if (inFlight(pair.pb) && traitsOf(pair.pa->category()).shotsPassThrough) contact->SetEnabled(false);
        if (pair.pa->getIsfall() && pair.pb->getIsfall()) contact->SetEnabled(false);
        // A shot stops dead at a black hole.
        if (inFlight(pair.pa) && pair.pb->category() == BubbleCategory::BlackHole) {
            pair.contact.fixtureA->GetBody()->SetLinearVelocity(b2Vec2_zero);
        }
        if (inFlight(pair.pb) && pair.pa->category() == BubbleCategory::BlackHole) {
            pair.contact.fixtureB->GetBody()->SetLinearVelocity(b2Vec2_zero);
        }
    }
    hideFlying(pair);
}

void ContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*) { hideFlying(Pair(contact)); }

void ContactListener::hideFlying(const Pair& pair) {
    if (pair.ka == BodyKind::Bubble && inFlight(pair.pa)) pair.a->setVisible(false);
    if (pair.kb == BodyKind::Bubble && inFlight(pair.pb)) pair.b->setVisible(false);
}
