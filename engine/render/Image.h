#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// Decoded pixels: RGBA, 8 bits a channel, rows from the top, no padding.
class Image {
public:
    Image() = default;
    Image(int width, int height, const Color4B& fill = Color4B(0, 0, 0, 0));

    // PNG or JPG bytes. False (and an empty image) when they do not decode.
    bool initWithFileData(const std::vector<unsigned char>& bytes);
    // An asset path through FileUtils; false when missing or not a picture.
    bool initWithAsset(const std::string& assetPath);
    // A file on disk (tests, reference pictures).
    bool initWithFile(const std::string& filePath);
    bool saveToPNG(const std::string& filePath) const;

    bool isEmpty() const { return m_width <= 0 || m_height <= 0; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    // Pixel (x, y), y down from the top row. Out of range gives transparent black.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color4B& color);
    void fillRect(int x, int y, int w, int h, const Color4B& color);
    const std::vector<unsigned char>& getData() const { return m_pixels; }
    std::vector<unsigned char>& getData() { return m_pixels; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_pixels;
};

}  // namespace engine
