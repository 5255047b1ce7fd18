/*
 * Keeps the installed navigator in a function-local static and hands it out through current. With
 * none installed, current logs, stops at the assert in debug builds and otherwise answers with one
 * shared NowhereNavigator, so callers always receive a reference.
 */
#include "play/Navigator.h"

#include <cassert>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace {

Navigator*& slot() {
    static Navigator* navigator = nullptr;
    return navigator;
}

}  // namespace

void NowhereNavigator::closeGiftBox(engine::Node* giftBox) {
    if (giftBox) giftBox->removeFromParentAndCleanup(true);
}

void Navigator::install(Navigator* navigator) { slot() = navigator; }

bool Navigator::installed() { return slot() != nullptr; }

Navigator& Navigator::current() {
    if (slot()) return *slot();
    engine::logLine("NAVIGATOR", "a screen asked to open another, but no navigator was installed at start-up");
    assert(!"no navigator installed at start-up");
    return nowhere();
}

Navigator& Navigator::nowhere() {
    static NowhereNavigator stays;
    return stays;
}
