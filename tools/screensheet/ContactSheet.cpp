/*
 * Collects captured screens as small pictures and draws them into one PNG grid. Adding a capture
 * shrinks it at once by averaging pixel blocks, so only thumbnails are kept; saving then works out
 * the grid, builds a throwaway node tree of pictures and labels, and renders it in a single
 * off-screen frame. Entries fill the grid row by row in the order they were added, and saving
 * leaves them in place.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "engine/render/HeadlessRenderer.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"

namespace {

constexpr int kGap = 24;
constexpr int kCaptionHeight = 44;
constexpr int kTitleHeight = 70;

}  // namespace

engine::Image ContactSheet::shrink(const engine::Image& source, int width, int height) {
    engine::Image out(std::max(1, width), std::max(1, height));
    if (source.isEmpty()) return out;
    const float sx = static_cast<float>(source.getWidth()) / static_cast<float>(out.getWidth());
    const float sy = static_cast<float>(source.getHeight()) / static_cast<float>(out.getHeight());
    for (int y = 0; y < out.getHeight(); ++y) {
        // Each output row averages source rows y0 up to but not including y1. Shrinking 10 rows to
        // 4 gives sy = 2.5, so row 1 covers source rows 2 to 4. The lower bound y0 + 1 matters
        // when enlarging: 2 rows to 4 gives sy = 0.5, where row 0 would otherwise cover nothing.
        const int y0 = static_cast<int>(y * sy);
        const int y1 = std::max(y0 + 1, std::min(source.getHeight(), static_cast<int>((y + 1) * sy)));
        for (int x = 0; x < out.getWidth(); ++x) {
            const int x0 = static_cast<int>(x * sx);
            const int x1 = std::max(x0 + 1, std::min(source.getWidth(), static_cast<int>((x + 1) * sx)));
            unsigned long sum[4] = {0, 0, 0, 0};
            for (int yy = y0; yy < y1; ++yy) {
                for (int xx = x0; xx < x1; ++xx) {
                    const engine::Color4B c = source.getPixel(xx, yy);
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                    sum[3] += c.a;
                }
            }
            // Both ranges hold at least one pixel, so this divisor is not zero.
            const unsigned long n = static_cast<unsigned long>((x1 - x0) * (y1 - y0));
            out.setPixel(x, y, engine::Color4B(static_cast<unsigned char>(sum[0] / n), static_cast<unsigned char>(sum[1] / n),
                                               static_cast<unsigned char>(sum[2] / n), static_cast<unsigned char>(sum[3] / n)));
        }
    }
    return out;
}

void ContactSheet::add(const std::string& caption, const engine::Image& capture) {
    // An empty capture stands for a screen that was not reached. It still gets a grey cell, so the
    // gap shows on the sheet and the order stays intact.
    if (capture.isEmpty()) {
        m_entries.push_back({caption + " (not reached)", engine::Image(kThumbHeight / 2, kThumbHeight, engine::Color4B(40, 40, 40, 255))});
        return;
    }
    // Multiplying before dividing keeps the aspect ratio in integer arithmetic: 900x1600 becomes
    // 900 * 560 / 1600 = 315 wide.
    const int width = std::max(1, capture.getWidth() * kThumbHeight / capture.getHeight());
    m_entries.push_back({caption, shrink(capture, width, kThumbHeight)});
}

bool ContactSheet::save(const std::string& pngPath) const {
    if (m_entries.empty()) return false;
    // The first thumbnail sets the cell width for the whole sheet, which relies on all captures
    // sharing one frame shape.
    const int thumbWidth = m_entries.front().thumb.getWidth();
    const int cellWidth = std::max(thumbWidth, 200) + kGap;
    // With 13 thumbnails 315 wide, a cell is 339, 3600 / 339 allows 10 columns and the cap makes
    // it 7; rounding up then gives 2 rows.
    const int columns = std::max(1, std::min({kMostColumns, kMaxSheetWidth / cellWidth, static_cast<int>(m_entries.size())}));
    const int rows = (static_cast<int>(m_entries.size()) + columns - 1) / columns;
    const int cellHeight = kThumbHeight + kCaptionHeight + kGap;
    const int width = columns * cellWidth + kGap;
    const int height = kTitleHeight + rows * cellHeight + kGap;
    auto renderer = engine::HeadlessRenderer::create(width, height);
    if (!renderer) return false;
    const engine::Size size(static_cast<float>(width), static_cast<float>(height));
    renderer->setVisibleSize(size);

    engine::Node* root = engine::Node::create();
    // Holds the tree until the frame is drawn; paired with the release() below.
    root->retain();
    root->addChild(engine::LayerColor::create(engine::Color4B(28, 26, 38, 255), size.width, size.height));
    if (engine::LabelTTF* title = engine::LabelTTF::create(m_title, "DejaVuSans-Bold", 30)) {
        title->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        title->setPosition(static_cast<float>(kGap), size.height - kTitleHeight * 0.5f);
        root->addChild(title);
    }
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const float left = static_cast<float>(kGap + column * cellWidth);
        // World y grows upwards, so rows count down from under the title. Pictures are anchored at
        // their top left corner and hang from this line, with the caption centred in the strip
        // beneath.
        const float top = size.height - kTitleHeight - static_cast<float>(row * cellHeight);
        const engine::Image& thumb = m_entries[i].thumb;
        if (engine::Texture2D* texture = engine::Texture2D::createWithImage(thumb)) {
            engine::Sprite* picture = engine::Sprite::createWithTexture(texture);
            picture->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
            picture->setPosition(left, top);
            root->addChild(picture);
        }
        if (engine::LabelTTF* caption = engine::LabelTTF::create(m_entries[i].caption, "DejaVuSans", 24)) {
            caption->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
            caption->setPosition(left, top - kThumbHeight - kCaptionHeight * 0.5f);
            root->addChild(caption);
        }
    }
    renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
    root->visit(renderer.get(), engine::AffineTransform::identity(), 1.0f);
    renderer->endFrame();
    root->release();
    return renderer->saveLastFrame(pngPath);
}
