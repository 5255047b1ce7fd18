#pragma once

namespace engine {

// Reference-counted base. A new object holds one reference; autorelease() hands that
// reference to the current pool, which drops it when the frame's pool is drained.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    unsigned int m_referenceCount = 1;
};

// Releases and erases the entries of a map of retained objects that nobody but the map holds.
template <typename Map>
void releaseUnheld(Map& map) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

// Keeps an object alive for a scope (used where a callback may remove its own node).
template <typename T>
class RefGuard {
public:
    explicit RefGuard(T* object) : m_object(object) { if (m_object) m_object->retain(); }
    ~RefGuard() { if (m_object) m_object->release(); }
    RefGuard(const RefGuard&) = delete;
    RefGuard& operator=(const RefGuard&) = delete;
    T* get() const { return m_object; }

private:
    T* m_object;
};

// The create() pattern: construct, init, autorelease; null when init fails.
template <typename T, typename... Args>
T* createWithInit(Args&&... args) {
    T* object = new T();
    if (object->init(static_cast<Args&&>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
