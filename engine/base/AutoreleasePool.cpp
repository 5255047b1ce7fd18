#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Context.h"
#include "engine/base/Ref.h"

namespace engine {

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    // What it holds goes with the context; the object itself lives on.
    static const bool emptied = (Context::addEmptier(&pool, [] { pool.clear(); }), true);
    (void)emptied;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) { m_objects.push_back(object); }

void AutoreleasePool::clear() {
    // Releasing may free objects whose destructors autorelease others: swap first.
    while (!m_objects.empty()) {
        std::vector<Ref*> batch;
        batch.swap(m_objects);
        for (Ref* object : batch) object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace engine
