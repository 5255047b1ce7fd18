/*
 * Gives the tree a root the size of the visible area and remembers any other area it is shown in,
 * stretching present nodes at once and later ones as they are added.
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

Rect Scene::getShownArea() const {
    if (m_shownArea.size.width > 0 && m_shownArea.size.height > 0) return m_shownArea;
    return Rect(0, 0, getContentSize().width, getContentSize().height);
}

void Scene::showArea(const Rect& area) {
    // Refusing empty areas means a stored area has a positive size, which the other methods test
    // for.
    if (area.size.width <= 0 || area.size.height <= 0) return;
    m_shownArea = area;
    coverArea(area, Rect(0, 0, getContentSize().width, getContentSize().height));
}

void Scene::coverAddedNode(Node* node) {
    if (m_shownArea.size.width > 0 && m_shownArea.size.height > 0)
        node->coverArea(m_shownArea, Rect(0, 0, getContentSize().width, getContentSize().height));
}

}  // namespace engine
