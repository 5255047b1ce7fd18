#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Objects handed over by autorelease(); clear() releases each once, at the end of a frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

}  // namespace engine
