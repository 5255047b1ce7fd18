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
    m_byTarget[target].push_back(e.get());
    ++target->m_actionsHeld;
    m_entries.push_back(e);
    if (paused) pauseTarget(target);
    action->startWithTarget(target);
}

void ActionManager::discard(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    auto it = m_byTarget.find(e.target);
    if (it != m_byTarget.end()) {
        std::vector<Entry*>& live = it->second;
        const auto gone = std::remove(live.begin(), live.end(), &e);
        if (gone != live.end()) --e.target->m_actionsHeld;
        live.erase(gone, live.end());
        if (live.empty()) m_byTarget.erase(it);
    }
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
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    for (Entry* e : it->second) {
        if (e->action->getTag() == tag) {
            discard(*e);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = m_byTarget.find(target);
    if (it != m_byTarget.end()) {
        // A copy: discarding takes entries off the target's list, and a stopping action may
        // touch the manager.
        const std::vector<Entry*> live = it->second;
        for (Entry* e : live) discard(*e);
    }
    resumeTarget(target);
}

void ActionManager::removeAllActions() {
    for (auto& e : m_entries) discard(*e);
    m_entries.clear();
    m_byTarget.clear();
    for (const Node* target : m_paused) --target->m_actionPauses;
    m_paused.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return nullptr;
    for (const Entry* e : it->second) {
        if (e->action->getTag() == tag && !e->action->isDone()) return e->action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? 0 : it->second.size();
}

void ActionManager::pauseTarget(Node* target) {
    if (target && m_paused.insert(target).second) ++target->m_actionPauses;
}

void ActionManager::resumeTarget(Node* target) {
    if (target && m_paused.erase(target)) --target->m_actionPauses;
}

bool ActionManager::isPaused(const Node* target) const { return m_paused.count(target) != 0; }

void ActionManager::update(float dt) {
    // A reused snapshot (a nested update gets a fresh one): it keeps entries alive while
    // their actions run, whatever the steps remove.
    std::vector<std::shared_ptr<Entry>> snapshot;
    snapshot.swap(m_snapshot);
    snapshot.assign(m_entries.begin(), m_entries.end());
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
    snapshot.clear();
    m_snapshot.swap(snapshot);
}

}  // namespace engine
