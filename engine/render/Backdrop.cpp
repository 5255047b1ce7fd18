#include "engine/render/Backdrop.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/ScreenShape.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Enough copies for a 32:9 window; a wider one shows the clear colour at its far ends.
constexpr int kMostSideCopies = 6;

}  // namespace

Backdrop* Backdrop::create(const std::string& assetPath, const ScreenShape& shape) {
    return createWithInit<Backdrop>(assetPath, shape);
}

bool Backdrop::init(const std::string& assetPath, const ScreenShape& shape) {
    if (!Node::init()) return false;
    Texture2D* texture = nullptr;
    {
        Sprite* probe = Sprite::create(assetPath);
        if (!probe) return false;
        texture = probe->getTexture();
    }
    const Size picture = texture->getContentSize();
    if (picture.width <= 0 || picture.height <= 0) return false;
    m_texture = texture;
    m_column = shape.playArea();
    setContentSize(shape.visible());
    layOut(m_column, Rect(0, 0, shape.visible().width, shape.visible().height));
    return true;
}

void Backdrop::coverArea(const Rect& area, const Rect& laidOutFor) {
    // The copies are the backdrop's own; pictures added to it (z 0) keep their places.
    std::vector<Node*> tiles;
    for (Node* child : getChildren())
        if (child->getLocalZOrder() < 0) tiles.push_back(child);
    const Vec2 origin = convertToNodeSpace(area.origin);
    layOut(m_column, Rect(origin.x, origin.y, area.size.width, area.size.height));
    // The old copies go once the new ones hold the picture.
    for (Node* tile : tiles) removeChild(tile);
    Node::coverArea(area, laidOutFor);
}

void Backdrop::layOut(const Rect& column, const Rect& area) {
    const Size picture = m_texture->getContentSize();
    const float scale = std::max(column.size.width / picture.width, std::max(column.size.height, area.size.height) / picture.height);
    const float tileWidth = picture.width * scale;
    const float centreX = column.origin.x + column.size.width * 0.5f;
    const float centreY = area.size.height > column.size.height ? area.origin.y + area.size.height * 0.5f
                                                                : column.origin.y + column.size.height * 0.5f;
    const float spare = std::max(0.0f, std::max(centreX - area.origin.x, area.origin.x + area.size.width - centreX) - tileWidth * 0.5f);
    const int sideCopies = std::min(kMostSideCopies, static_cast<int>(std::ceil(spare / tileWidth - 0.001f)));
    for (int k = -sideCopies; k <= sideCopies; ++k) {
        Sprite* tile = Sprite::createWithTexture(m_texture);
        if (!tile) continue;
        // A point of overlap each side: rounding must never open a seam between copies.
        tile->setScale(scale * (tileWidth + 2.0f) / tileWidth, scale);
        tile->setPosition(centreX + static_cast<float>(k) * tileWidth, centreY);
        // Odd copies are mirrored so that each meets its neighbour at the same picture edge.
        tile->setFlippedX(k % 2 != 0);
        if (k != 0) tile->setColor(Color3B(kSideShade, kSideShade, kSideShade));
        // The column's own copy goes over the overlap of its neighbours; pictures added to
        // the backdrop later (z 0) go over all of them.
        addChild(tile, k == 0 ? -1 : -2);
    }
}

}  // namespace engine
