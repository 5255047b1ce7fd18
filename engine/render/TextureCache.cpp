/*
 * Keeps one retained texture per asset path and decodes a picture when its path is asked for and
 * not yet held. addImage and preload both look in the map first, so a hit costs no decode. Removal
 * gives up only the cache's own reference.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    // What it holds goes with the context; the object itself lives on.
    static const bool emptied = (Context::addEmptier(&cache, [] { cache.removeAllTextures(); }), true);
    (void)emptied;
    return &cache;
}

Texture2D* TextureCache::addImage(const std::string& assetPath) {
    if (Texture2D* cached = getTextureForKey(assetPath)) return cached;
    Image image;
    // Counted before the attempt, so a failed one counts too. Failures are not stored: asking
    // again tries again.
    ++m_decodes;
    if (!image.initWithAsset(assetPath)) {
        logLine("TEXTURE", "[%s] missing or not a picture", assetPath.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    // createWithImage hands back an autoreleased texture, so the map needs a reference of its own.
    texture->retain();
    m_textures[assetPath] = texture;
    return texture;
}

bool TextureCache::preload(const std::string& assetPath) {
    if (getTextureForKey(assetPath)) return true;
    if (!FileUtils::getInstance()->isFileExist(assetPath)) return false;
    return addImage(assetPath) != nullptr;
}

Texture2D* TextureCache::getTextureForKey(const std::string& assetPath) const {
    auto it = m_textures.find(assetPath);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeAllTextures() {
    // The member map is emptied before any release, so code run by a texture's destruction cannot
    // find a released pointer in it.
    auto textures = std::move(m_textures);
    m_textures.clear();
    for (auto& [path, texture] : textures) texture->release();
}

void TextureCache::removeUnusedTextures() { releaseUnheld(m_textures); }

void TextureCache::removeTextureForKey(const std::string& assetPath) {
    auto it = m_textures.find(assetPath);
    if (it == m_textures.end()) return;
    it->second->release();
    m_textures.erase(it);
}

}  // namespace engine
