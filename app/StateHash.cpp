/*
 * Hashes the board, the node tree and the store separately with FNV-1a, and gathers the plain
 * counts along the way. The order of the add calls is part of the result: moving, adding or
 * dropping one changes the hashes and breaks comparison with those recorded before.
 */
#include "StateHash.h"

#include <box2d/box2d.h>

#include <cstdio>

#include "StateDump.h"
#include "board/MapLayer.h"
#include "board/Papaw.h"
#include "engine/armature/Armature.h"
#include "engine/base/Director.h"
#include "engine/base/Fnv1a.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "play/PastimeLayer.h"

namespace {

using engine::Fnv1a;

// Without a board the hash keeps its starting value and the counts stay 0. Bubbles and bodies go
// in as their lists run, so the same bubbles in another list order give another hash.
uint64_t boardHash(StateHash& counts) {
    Fnv1a hash;
    const MapLayer* board = StateDump::runningBoard();
    if (!board) return hash.value();
    counts.bubbles = static_cast<int>(board->bubbles().list().size());
    counts.shots = board->getShotsFired();
    for (const Papaw* bubble : board->bubbles().list()) {
        hash.add(bubble->getRowIndex());
        hash.add(bubble->getColumnIndex());
        hash.add(bubble->m_KindData.key);
    }
    if (board->getWorld()) {
        counts.bodies = board->getWorld()->GetBodyCount();
        for (const b2Body* body = board->getWorld()->GetBodyList(); body; body = body->GetNext()) {
            hash.add(body->GetPosition().x);
            hash.add(body->GetPosition().y);
            hash.add(body->GetLinearVelocity().x);
            hash.add(body->GetLinearVelocity().y);
        }
    }
    hash.add(board->getShotsFired());
    if (const PastimeLayer* screen = StateDump::runningScreen()) {
        hash.add(screen->progress().score);
        counts.score = screen->progress().score;
    }
    return hash.value();
}

// Parents go in before their children. Depth and child count record the shape: a chain of three
// nodes has depths 0, 1, 2, a parent with two children 0, 1, 1.
void addTree(Fnv1a& hash, const engine::Node* node, int depth, int& nodes) {
    ++nodes;
    hash.add(depth);
    hash.add(node->getTag());
    hash.add(node->getLocalZOrder());
    hash.add(node->getPosition().x);
    hash.add(node->getPosition().y);
    hash.add(node->getRotation());
    hash.add(node->getScaleX());
    hash.add(node->getScaleY());
    hash.add(static_cast<int>(node->getOpacity()));
    hash.add(node->isVisible() ? 1 : 0);
    hash.add(static_cast<int>(node->getChildrenCount()));
    for (const engine::Node* child : node->getChildren()) addTree(hash, child, depth + 1, nodes);
}

uint64_t treeHash(int& nodes) {
    Fnv1a hash;
    if (const engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        addTree(hash, scene, 0, nodes);
    return hash.value();
}

uint64_t storeHash() {
    Fnv1a hash;
    for (const auto& [key, value] : engine::UserDefault::getInstance()->entries()) {
        hash.add(key);
        hash.add(value);
    }
    return hash.value();
}

}  // namespace

StateHash StateHash::ofRunningGame() {
    // Hidden armatures pose their bones lazily; the hash reads every node as posed.
    engine::Armature::settleAllPoses();
    StateHash state;
    // boardHash and treeHash also write their counts into `state`.
    state.board = boardHash(state);
    state.tree = treeHash(state.nodes);
    state.store = storeHash();
    return state;
}

// Mixes the three hashes only; the counts are not added themselves.
uint64_t StateHash::combined() const {
    Fnv1a hash;
    hash.add(board);
    hash.add(tree);
    hash.add(store);
    return hash.value();
}

std::string StateHash::hex(uint64_t value) {
    // Sixteen digits and the closing NUL. Zero padding keeps the width fixed, which the replay
    // reader demands: 255 gives 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The combined hash stands alone, then come name and value pairs, the layout a replay's hash step
// is parsed by.
std::string StateHash::text() const {
    return hex(combined()) + " board " + hex(board) + " tree " + hex(tree) + " store " + hex(store) +
           " score " + std::to_string(score) + " shots " + std::to_string(shots) + " bubbles " +
           std::to_string(bubbles) + " bodies " + std::to_string(bodies) + " nodes " +
           std::to_string(nodes);
}
