/*
 * Builds the root node at the size of the visible area the director reports when init() runs.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Director.h"

namespace engine {

Scene* Scene::create() { return createWithInit<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace engine
