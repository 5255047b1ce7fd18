#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of every node, in the order the nodes first got one. Actions may stop
// or add actions, and remove or free their node, while they run.
class ActionManager {
public:
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Action* action;
        Node* target;
        bool removed = false;
    };
    std::shared_ptr<Entry> findLive(const Action* action) const;
    bool isPaused(const Node* target) const;
    void discard(Entry& e);

    std::vector<std::shared_ptr<Entry>> m_entries;
    // Each target's live entries in the order they were added, so that asking about one
    // node does not walk every action.
    std::unordered_map<const Node*, std::vector<Entry*>> m_byTarget;
    std::unordered_set<const Node*> m_paused;
    std::vector<std::shared_ptr<Entry>> m_snapshot;
};

}  // namespace engine
