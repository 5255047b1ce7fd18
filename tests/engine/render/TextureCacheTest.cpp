/*
 * Checks that the texture cache hands out one shared texture per path, gives null for what it
 * cannot load, and can be purged while sprites still show its textures. The exact counts hold only
 * when the cache is empty at the start of a test.
 */
#include "engine/render/Sprite.h"

#include "RenderFixture.h"

using namespace engine;

class TextureCacheTest : public RenderFixture {
protected:
    TextureCache* cache() { return TextureCache::getInstance(); }
};

TEST_F(TextureCacheTest, SamePathIsOneTextureAndMissingPathsAreNull) {
    Texture2D* first = cache()->addImage("render/bar_red_blue.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getPixelsWide(), 40);
    EXPECT_EQ(first->getPixelsHigh(), 20);
    EXPECT_EQ(cache()->addImage("render/bar_red_blue.png"), first);
    EXPECT_EQ(cache()->getTextureCount(), 1u);

    Texture2D* jpg = cache()->addImage("render/solid.jpg");
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->getContentSize(), Size(12, 6));
    // JPEG is lossy, so the colour is compared with a tolerance of 4.
    EXPECT_TRUE(colorNear(jpg->getImage().getPixel(6, 3), Color4B(200, 100, 50, 255), 4));

    EXPECT_EQ(cache()->addImage("render/missing.png"), nullptr);
    EXPECT_EQ(cache()->addImage("../CMakeLists.txt"), nullptr);
    EXPECT_EQ(cache()->addImage("plist/shape.plist"), nullptr);
    EXPECT_EQ(Sprite::create("render/missing.png"), nullptr);
    // Failed loads add no entry: the count is still the PNG and the JPEG.
    EXPECT_EQ(cache()->getTextureCount(), 2u);
}

TEST_F(TextureCacheTest, PurgesKeepTexturesThatLiveNodesShow) {
    Sprite* sprite = Sprite::create("render/bar_red_blue.png");
    // Without this reference, clearing the pool would free the sprite, and its texture would count
    // as unused too.
    sprite->retain();
    cache()->addImage("render/glyphs_8x8.png");
    AutoreleasePool::getInstance()->clear();

    cache()->removeUnusedTextures();
    EXPECT_NE(cache()->getTextureForKey("render/bar_red_blue.png"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("render/glyphs_8x8.png"), nullptr);

    cache()->removeAllTextures();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    // The sprite's picture is still whole and still draws.
    ASSERT_TRUE(sprite->getTexture());
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 40);
    auto renderer = makeRenderer();
    sprite->setPosition(50, 50);
    render(*renderer, sprite);
    // The 40-wide bar centred on x = 50 spans 30 to 70, so x = 40 lies in its red left half.
    EXPECT_COLOR(pixelAtDesign(*renderer, 40, 50), Color4B(255, 0, 0, 255));

    // Loading again after the purge makes a new shared texture.
    EXPECT_NE(cache()->addImage("render/bar_red_blue.png"), sprite->getTexture());
    sprite->release();
}

TEST_F(TextureCacheTest, SpriteKeepsItsTextureWhenANewPictureIsMissing) {
    Sprite* sprite = Sprite::create("render/bar_red_blue.png");
    Texture2D* before = sprite->getTexture();
    EXPECT_FALSE(sprite->setTexture("render/missing.png"));
    EXPECT_EQ(sprite->getTexture(), before);
    EXPECT_TRUE(sprite->setTexture("render/glyphs_8x8.png"));
    // A successful change also resizes the sprite to the new picture.
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    Sprite* holder = Sprite::create();
    EXPECT_EQ(holder->getTexture(), nullptr);
    EXPECT_EQ(holder->getContentSize(), Size(0, 0));
}
