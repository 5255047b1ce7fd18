#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace engine {

// A picture in memory. Renderers upload it on first use and drop their copy when the
// texture is destroyed. Points = pixels; a picture drawn at 2x is scaled by its node.
class Texture2D : public Ref {
public:
    // Autoreleased; null when the image is empty.
    static Texture2D* createWithImage(const Image& image);
    static Texture2D* createWithImage(Image&& image);
    ~Texture2D() override;

    int getPixelsWide() const { return m_image.getWidth(); }
    int getPixelsHigh() const { return m_image.getHeight(); }
    Size getContentSize() const {
        return Size(static_cast<float>(m_image.getWidth()), static_cast<float>(m_image.getHeight()));
    }
    const Image& getImage() const { return m_image; }

    // Told when a texture goes away, so a device copy can be freed.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void textureDestroyed(const Texture2D* texture) = 0;
    };
    static void addObserver(Observer* observer);
    static void removeObserver(Observer* observer);

private:
    Texture2D() = default;

    Image m_image;
};

}  // namespace engine
