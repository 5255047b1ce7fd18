#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

// Pictures come from tests/fixtures/render; every test starts with an empty texture cache.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedRoot = engine::FileUtils::getInstance()->getAssetRoot();
        engine::FileUtils::getInstance()->setAssetRoot(BJ_TEST_FIXTURES);
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        engine::AutoreleasePool::getInstance()->clear();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setAssetRoot(m_savedRoot);
    }

    // A square output, one design point a pixel.
    std::unique_ptr<engine::HeadlessRenderer> makeRenderer(int width = 100, int height = 100) {
        auto renderer = engine::HeadlessRenderer::create(width, height);
        EXPECT_TRUE(renderer);
        return renderer;
    }

    static void render(engine::HeadlessRenderer& renderer, engine::Node* root,
                       const engine::Color4B& clear = engine::Color4B(0, 0, 0, 255)) {
        renderer.beginFrame(clear);
        root->visit(&renderer, engine::AffineTransform::identity(), 1.0f);
        renderer.endFrame();
    }

    // The pixel under a design point (y up) on a renderer showing one point a pixel.
    static engine::Color4B pixelAtDesign(const engine::HeadlessRenderer& renderer, float x, float y) {
        return renderer.readPixel(static_cast<int>(x), renderer.getOutputHeight() - 1 - static_cast<int>(y));
    }

    static engine::Texture2D* solidTexture(int w, int h, const engine::Color4B& color) {
        return engine::Texture2D::createWithImage(engine::Image(w, h, color));
    }

private:
    std::string m_savedRoot;
};

inline bool colorNear(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

namespace engine {
inline std::ostream& operator<<(std::ostream& out, const Color4B& c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine

// Colour channels within 3 of each other; alpha is not compared (the output is opaque).
#define EXPECT_COLOR(actual, expected)                                                             \
    EXPECT_PRED2([](const engine::Color4B& a, const engine::Color4B& b) { return colorNear(a, b); }, \
                 actual, expected)
