/*
 * Times the headless renderer on a background layer plus copies of one disc texture, without a
 * director or actions. spriteScene lays the sprites out from a fixed seed, and drawFrames visits
 * the scene between beginFrame and endFrame. The benchmark argument is the number of sprites, and
 * 0 measures the background alone.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// A 64 × 64 disc with a soft edge, like a bubble picture.
Texture2D* bubbleTexture() {
    Image image(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Pixels run from 0 to 63, so 31.5 is the centre and the disc is symmetric.
            const float dx = x - 31.5f, dy = y - 31.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Opaque up to 31 pixels from the centre and clear from 32 on; d = 31.5 gives 0.5,
            // stored as 127.
            const float alpha = std::clamp(32.0f - d, 0.0f, 1.0f);
            image.setPixel(x, y, Color4B(80, 160, 255, static_cast<unsigned char>(alpha * 255)));
        }
    }
    return Texture2D::createWithImage(image);
}

Scene* spriteScene(int count, bool rotated) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(20, 30, 60, 255), 720, 1280));
    Texture2D* texture = bubbleTexture();
    std::srand(7);
    for (int i = 0; i < count; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(static_cast<float>(std::rand() % 720), static_cast<float>(std::rand() % 1280));
        // Drawn from the generator even when unused, so upright and rotated scenes get the same
        // positions and scales.
        const int angle = std::rand() % 360;
        if (rotated) sprite->setRotation(static_cast<float>(angle));
        sprite->setScale(0.6f + (std::rand() % 100) / 100.0f);
        scene->addChild(sprite);
    }
    return scene;
}

void drawFrames(benchmark::State& state, bool rotated) {
    auto renderer = HeadlessRenderer::create(720, 1280);
    Scene* scene = spriteScene(static_cast<int>(state.range(0)), rotated);
    // The scene is used after the pool is cleared, so it needs its own reference first; the
    // release at the end matches this.
    scene->retain();
    AutoreleasePool::getInstance()->clear();
    for (auto _ : state) {
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        scene->visit(renderer.get(), AffineTransform::identity(), 1.0f);
        renderer->endFrame();
        // Reading a pixel back gives the drawing a result that the compiler must keep.
        benchmark::DoNotOptimize(renderer->readPixel(360, 640));
    }
    scene->release();
}
// Rotated sprites go through the triangle path; upright ones are copied as rectangles.
void BM_HeadlessFrame500Sprites(benchmark::State& state) { drawFrames(state, true); }
void BM_HeadlessFrame500UprightSprites(benchmark::State& state) { drawFrames(state, false); }

BENCHMARK(BM_HeadlessFrame500UprightSprites)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessFrame500Sprites)->Arg(500)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
