#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows; the size of the visible area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
