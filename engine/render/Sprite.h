#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// A picture (or a part of one) on a node. Anchor (0.5, 0.5); the content size is the
// picture's (or the texture rect's) size. Node::setColor tints it, opacity fades it.
// A sprite with no texture draws nothing: a holder or a marker.
class Sprite : public Node {
public:
    static Sprite* create();
    // Null when the picture is missing.
    static Sprite* create(const std::string& assetPath);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rectPixels);

    bool init() override;
    bool initWithTexture(Texture2D* texture);
    ~Sprite() override;

    // False (texture unchanged) when the picture is missing.
    bool setTexture(const std::string& assetPath);
    // Shows the whole texture; null clears it.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }
    // A sub-rectangle of the texture in pixels (origin top-left); sets the content size.
    void setTextureRect(const Rect& rectPixels);
    const Rect& getTextureRect() const { return m_textureRect; }

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, float opacity) override;

private:
    Texture2D* m_texture = nullptr;
    Rect m_textureRect;
    bool m_flippedX = false;
    bool m_flippedY = false;
};

}  // namespace engine
