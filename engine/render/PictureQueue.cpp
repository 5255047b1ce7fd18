/*
 * Works through a de-duplicated list of paths with one forward-moving index, decoding into the
 * texture cache in per-frame shares sized to meet a deadline.
 */
#include "engine/render/PictureQueue.h"

#include "engine/base/Director.h"
#include "engine/render/TextureCache.h"

namespace engine {

void PictureQueue::start(const std::vector<std::string>& assetPaths, float seconds) {
    m_paths.clear();
    m_known.clear();
    m_next = 0;
    m_left = seconds;
    for (const std::string& path : assetPaths) {
        if (m_known.insert(path).second) m_paths.push_back(path);
    }
}

size_t PictureQueue::decodeShare(float dt) {
    const float frame = dt > 0.0f ? dt : static_cast<float>(Director::getInstance()->getAnimationInterval());
    m_left -= dt;
    const size_t framesLeft = frame > 0.0f && m_left > frame ? static_cast<size_t>(m_left / frame) : 1;
    // Rounds up so no remainder is left over: 10 waiting with 4 frames left gives (10 + 3) / 4 =
    // 3.
    return decode((waiting() + framesLeft - 1) / framesLeft);
}

size_t PictureQueue::decode(size_t count) {
    TextureCache* cache = TextureCache::getInstance();
    size_t decoded = 0;
    while (m_next < m_paths.size() && decoded < count) {
        const std::string& path = m_paths[m_next++];
        if (cache->getTextureForKey(path)) continue;
        // The index has already moved on, so a failed path is not retried.
        if (cache->preload(path)) ++decoded;
    }
    return waiting();
}

}  // namespace engine
