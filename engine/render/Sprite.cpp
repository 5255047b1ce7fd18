/*
 * Draws a pixel rectangle of a texture as a scene node, tinted by the node's colour and optionally
 * mirrored. The factories that take a path fetch the texture from the shared cache, and each
 * sprite holds its own reference until it is replaced or destroyed. Setting a texture also resets
 * the rectangle and the content size, which drawing later reads.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Autoreleased.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
Color4B tintFor(const Color3B& color, float opacity) {
    // Adding 0.5 rounds to nearest: opacity 0.5 gives 128, and 1.0 still truncates to 255.
    return Color4B(color.r, color.g, color.b, static_cast<unsigned char>(opacity * 255.0f + 0.5f));
}
}  // namespace

Sprite* Sprite::create() { return createWithInit<Sprite>(); }

Sprite* Sprite::create(const std::string& assetPath) {
    Texture2D* texture = TextureCache::getInstance()->addImage(assetPath);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return makeAutoreleased<Sprite>([&](Sprite* sprite) { return sprite->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rectPixels) {
    Sprite* sprite = createWithTexture(texture);
    // Has to follow the texture, because setting a texture resets the rectangle to the whole
    // picture.
    if (sprite) sprite->setTextureRect(rectPixels);
    return sprite;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!init()) return false;
    setTexture(texture);
    return true;
}

Sprite::~Sprite() {
    if (m_texture) m_texture->release();
}

bool Sprite::setTexture(const std::string& assetPath) {
    Texture2D* texture = TextureCache::getInstance()->addImage(assetPath);
    // A failed load leaves the current texture and rectangle untouched.
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    // Retained before the old one is released, so setting the same texture again cannot free it.
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
    setTextureRect(texture ? Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height) : Rect());
}

void Sprite::setTextureRect(const Rect& rectPixels) {
    m_textureRect = rectPixels;
    setContentSize(rectPixels.size);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld, float opacity) {
    if (!renderer || !m_texture || opacity <= 0.0f) return;
    const Size& size = getContentSize();
    AffineTransform local = nodeToWorld;
    if (m_flippedX || m_flippedY) {
        // Mirror inside the node's own box so the flip keeps the sprite in place.
        AffineTransform flip;
        if (m_flippedX) {
            // Maps x to width - x: in a sprite 40 wide, 10 lands on 30.
            flip.a = -1.0f;
            flip.tx = size.width;
        }
        if (m_flippedY) {
            flip.d = -1.0f;
            flip.ty = size.height;
        }
        local = nodeToWorld.concat(flip);
    }
    renderer->drawTexture(m_texture, m_textureRect, local, size, tintFor(getColor(), opacity));
}

}  // namespace engine
