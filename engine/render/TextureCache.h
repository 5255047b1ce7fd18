#pragma once

#include <map>
#include <string>

namespace engine {

class Texture2D;

// One shared texture per asset path. The cache holds a reference to each; nodes that show
// a texture hold their own, so purging the cache never pulls a picture from under a node.
class TextureCache {
public:
    static TextureCache* getInstance();

    // Null (and one log line) when the picture is missing or unreadable.
    Texture2D* addImage(const std::string& assetPath);
    // Null when not cached.
    Texture2D* getTextureForKey(const std::string& assetPath) const;
    void removeAllTextures();
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeTextureForKey(const std::string& assetPath);
    size_t getTextureCount() const { return m_textures.size(); }

private:
    std::map<std::string, Texture2D*> m_textures;
};

}  // namespace engine
