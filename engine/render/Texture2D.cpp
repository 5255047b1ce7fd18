/*
 * Wraps decoded images as autoreleased textures and keeps one process-wide list of observers that
 * are told when a texture dies.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<Texture2D::Observer*>& observers() {
    static std::vector<Texture2D::Observer*> list;
    return list;
}
}  // namespace

Texture2D* Texture2D::createWithImage(const Image& image) { return createWithImage(Image(image)); }

Texture2D* Texture2D::createWithImage(Image&& image) {
    if (image.isEmpty()) return nullptr;
    auto* texture = new Texture2D();
    texture->m_image = std::move(image);
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    // Walks a copy of the list, so an observer may register or unregister observers from inside
    // the callback without invalidating this loop.
    for (Observer* o : std::vector<Observer*>(observers())) o->textureDestroyed(this);
}

void Texture2D::addObserver(Observer* observer) {
    auto& list = observers();
    if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void Texture2D::removeObserver(Observer* observer) {
    auto& list = observers();
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

}  // namespace engine
