#pragma once

#include "engine/base/Ref.h"

namespace engine {

// A flag raised whenever the position of a node that carries it is set (Node::setMoveMark):
// whoever keeps facts about those nodes' positions looks again only once it is raised.
// Reference counted, so a node that outlives the facts' keeper still holds a live mark.
class MoveMark : public Ref {
public:
    MoveMark() = default;

    void raise() { m_raised = true; }
    bool raised() const { return m_raised; }
    // True when raised since the last take; lowers it.
    bool take() {
        const bool was = m_raised;
        m_raised = false;
        return was;
    }

private:
    // Nothing is known about the nodes yet.
    bool m_raised = true;
};

}  // namespace engine
