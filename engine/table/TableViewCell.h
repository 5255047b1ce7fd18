#pragma once

#include "engine/scene/Node.h"

namespace engine {

// One row of a table view; the view places it by its lower-left corner.
class TableViewCell : public Node {
public:
    static constexpr int kNoIndex = -1;
    static TableViewCell* create() { return createWithInit<TableViewCell>(); }
    int getIdx() const { return m_idx; }
    void setIdx(int idx) { m_idx = idx; }
    void reset() { m_idx = kNoIndex; }

private:
    int m_idx = kNoIndex;
};

}  // namespace engine
