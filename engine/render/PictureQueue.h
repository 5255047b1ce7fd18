#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Pictures a screen will need, decoded into the texture cache a few at a time (a loading
// screen takes a share in each of its frames, so no single frame pays for them all).
class PictureQueue {
public:
    // Queues the paths (each once, in order) to be decoded within `seconds` from now,
    // dropping whatever was queued before.
    void start(const std::vector<std::string>& assetPaths, float seconds);
    // This frame's share of the waiting pictures, spread over the time left (a frame that
    // took no time counts as one at the display's rate); all of them once no time is left.
    // The number still waiting.
    size_t decodeShare(float dt);
    // Decodes up to `count` of the waiting pictures (one already cached or missing is passed
    // over at no cost); the number still waiting.
    size_t decode(size_t count);
    size_t waiting() const { return m_paths.size() - m_next; }

private:
    std::vector<std::string> m_paths;
    std::set<std::string> m_known;
    size_t m_next = 0;
    float m_left = 0.0f;
};

}  // namespace engine
