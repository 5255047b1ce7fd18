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
    // Decodes the picture into the cache ahead of its first use, so a screen can take the
    // cost while it loads; quiet when there is no such file. True when it is cached.
    bool preload(const std::string& assetPath);
    // Null when not cached.
    Texture2D* getTextureForKey(const std::string& assetPath) const;
    void removeAllTextures();
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeTextureForKey(const std::string& assetPath);
    size_t getTextureCount() const { return m_textures.size(); }
    // Pictures decoded since the program started (each decode of a file counts once).
    unsigned long getDecodeCount() const { return m_decodes; }

private:
    std::map<std::string, Texture2D*> m_textures;
    unsigned long m_decodes = 0;
};

}  // namespace engine
