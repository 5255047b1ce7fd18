// Body-shape property lists ("cylinder/*.plist"): whatever loads must go onto a moving body
// and through a step of the world without one of Box2D's assertions.
#include <cstddef>
#include <cstdint>
#include <string>

#include <box2d/box2d.h>

#include "FuzzAssets.h"
#include "board/GB2ShapeCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzQuietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    cache->reset();
    cache->addShapesFromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.plist");
    b2World world(b2Vec2(0.0f, -10.0f));
    for (const char* name : {"bubble", "gem", "jar_gold", "jar_gold_collide", "a", "body"}) {
        if (!cache->findBody(name)) continue;
        for (b2BodyType type : {b2_dynamicBody, b2_staticBody}) {
            b2BodyDef def;
            def.type = type;
            b2Body* body = world.CreateBody(&def);
            cache->addFixturesToBody(body, name);
        }
    }
    world.Step(1.0f / 60.0f, 8, 3);
    cache->reset();
    return 0;
}
