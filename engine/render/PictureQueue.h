#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Pictures a screen will need, decoded into the texture cache a few at a time (a loading
// screen takes a share on each of its ticks, so no single frame pays for them all).
class PictureQueue {
public:
    // Appends the paths not queued before, in order.
    void add(const std::vector<std::string>& assetPaths);
    // Decodes up to `count` of the waiting pictures (one already cached or missing is passed
    // over at no cost); the number still waiting.
    size_t decode(size_t count);
    // One frame's share when the pictures must be ready in `secondsLeft`, at frames of `dt`
    // (a frame that took no time counts as one of `idleFrame`); all when no time is left.
    size_t decodeShare(float dt, float secondsLeft, float idleFrame = 1.0f / 60.0f);
    size_t waiting() const { return m_paths.size() - m_next; }
    void clear();

private:
    std::vector<std::string> m_paths;
    std::set<std::string> m_known;
    size_t m_next = 0;
};

}  // namespace engine
