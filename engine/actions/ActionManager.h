#pragma once

#include <memory>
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
    std::vector<Node*> m_paused;
    int m_updating = 0;
};

}  // namespace engine
