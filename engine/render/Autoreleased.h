#pragma once

namespace engine {

// The create() pattern for initialisers not called init: construct, run initialise(object),
// autorelease; null when it fails.
template <typename T, typename Initialise>
T* makeAutoreleased(Initialise&& initialise) {
    T* object = new T();
    if (initialise(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
