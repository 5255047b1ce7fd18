/*
 * Counts an object's references and deletes it when the last one is released.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(m_referenceCount > 0 && "retain on a freed object");
    ++m_referenceCount;
}

void Ref::release() {
    assert(m_referenceCount > 0 && "release on a freed object");
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    // The count is left alone: the pool takes over the caller's reference.
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

}  // namespace engine
