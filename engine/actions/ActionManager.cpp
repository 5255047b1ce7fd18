#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    action->retain();
    auto e = std::make_shared<Entry>();
    e->action = action;
    e->target = target;
    m_entries.push_back(e);
    if (paused && !isPaused(target)) m_paused.push_back(target);
    action->startWithTarget(target);
}

void ActionManager::discard(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    // An action stopped early lets go of its node, so the rest of a running step does nothing.
    if (e.action->getTarget()) e.action->stop();
    e.action->release();
}

std::shared_ptr<ActionManager::Entry> ActionManager::findLive(const Action* action) const {
    for (auto& e : m_entries) {
        if (!e->removed && e->action == action) return e;
    }
    return nullptr;
}

void ActionManager::removeAction(Action* action) {
    if (auto e = findLive(action)) discard(*e);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& e : m_entries) {
        if (!e->removed && e->target == target && e->action->getTag() == tag) {
            discard(*e);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& e : m_entries) {
        if (e->target == target) discard(*e);
    }
    m_paused.erase(std::remove(m_paused.begin(), m_paused.end(), target), m_paused.end());
}

void ActionManager::removeAllActions() {
    for (auto& e : m_entries) discard(*e);
    m_entries.clear();
    m_paused.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto& e : m_entries) {
        if (!e->removed && e->target == target && e->action->getTag() == tag && !e->action->isDone())
            return e->action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(), [&](const auto& e) {
        return !e->removed && e->target == target;
    }));
}

void ActionManager::pauseTarget(Node* target) {
    if (!isPaused(target)) m_paused.push_back(target);
}

void ActionManager::resumeTarget(Node* target) {
    m_paused.erase(std::remove(m_paused.begin(), m_paused.end(), target), m_paused.end());
}

bool ActionManager::isPaused(const Node* target) const {
    return std::find(m_paused.begin(), m_paused.end(), target) != m_paused.end();
}

void ActionManager::update(float dt) {
    auto snapshot = m_entries;
    for (auto& e : snapshot) {
        if (e->removed || isPaused(e->target)) continue;
        // The step may remove this action or free the node: hold both until it returns.
        RefGuard<Node> keepNode(e->target);
        RefGuard<Action> keepAction(e->action);
        e->action->step(dt);
        if (!e->removed && e->action->isDone()) discard(*e);
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const auto& e) { return e->removed; }),
                    m_entries.end());
}

}  // namespace engine
