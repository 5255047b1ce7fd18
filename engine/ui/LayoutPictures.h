#pragma once

#include <string>
#include <vector>

namespace engine::ui {

// The pictures a layout file names (image, button, check box and bar pictures, atlas
// fonts) and the texts it shows (text widgets, button titles), so that a screen can decode
// and render them while it loads rather than when the layout is built in play.
class LayoutPictures {
public:
    // Every picture path of the layout text, each once, in the order first named; nothing for
    // text that is not JSON. Stops descending past kMaxDepth and collecting past kMaxPictures.
    static std::vector<std::string> of(const std::string& layoutText);
    // The same for a layout asset; nothing when it cannot be read.
    static std::vector<std::string> ofAsset(const std::string& layoutAsset);
    struct TextItem {
        std::string text, font;
        float size = 0, wrapWidth = 0;
    };
    // The texts of text widgets and button titles, in file order (at most kMaxTexts).
    static std::vector<TextItem> textsOf(const std::string& layoutText);
    // Puts the pictures of the layout asset into the texture cache (the count put there) and
    // its texts into the labels' cache of rendered texts.
    static int preload(const std::string& layoutAsset);
    // Only the texts of the layout asset.
    static void prerenderTexts(const std::string& layoutAsset);

    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxPictures = 256;
    static constexpr size_t kMaxTexts = 256;
};

}  // namespace engine::ui
