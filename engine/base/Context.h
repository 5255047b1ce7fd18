#pragma once

#include <functional>

namespace engine {

// The one context behind the process-wide objects. Every object that a static accessor makes
// on first use (`GuankaData::getInstance`, `UserDefault::getInstance`, ...) is registered here
// with how it is torn down, and every cache kept for the whole process (textures, rendered
// texts, layouts, animations) registers how it is emptied. One place owns the context's life:
// the program tears it down at its end, the test main between tests, so each test meets fresh
// objects and nothing is left held at exit. Registering is safe from any thread; tearing
// down is the main thread's.
class Context {
public:
    // Registers an object its accessor has made (and set up: what it made on the way was
    // registered first, so it outlives it) with how it goes; the last made goes first.
    static void adopt(const void* object, std::function<void()> tearDown);
    // The accessor's destroyInstance: tears down the one object registered as `object` now;
    // nothing for null or an object not registered.
    static void destroyAdopted(const void* object);
    // A process-wide cache's way of letting go of what it holds; run after the objects.
    static void addEmptier(const void* cache, std::function<void()> empty);

    // Ends the director's scene, drains the autorelease pool, tears down every object made
    // since the last teardown, last made first, then empties every cache. The accessors make
    // fresh objects afterwards.
    static void tearDown();
    // Objects registered and not yet torn down.
    static int liveObjects();

private:
    static std::function<void()> takeLast();
};

}  // namespace engine
