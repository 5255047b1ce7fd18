#include "frontend/FloatingBubbles.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "board/BoardUnits.h"
#include "engine/render/Sprite.h"

namespace {

// Clear air bubbles among the coloured ones give the page depth without more colour.
constexpr const char* kKinds[] = {"sky", "air", "yellow", "purple", "air", "green", "orange", "air", "blue", "red"};
constexpr float kPicturePoints = 130.0f;  // bubble pictures are drawn at 2x
constexpr float kTwoPi = 6.28318531f;
constexpr float kDesignWidth = units::kDesignWidth;

// Even spreads in [0, 1) without a random draw. Places use the two steps of the plastic
// number's sequence, which cover the page evenly in both directions together (one step
// for both would line the bubbles up on a diagonal); the rest use the golden ratio.
constexpr float kAcross = 0.7548777f;
constexpr float kUp = 0.5698403f;
constexpr float kGolden = 0.618034f;

float spread(int i, float offset, float step = kGolden) {
    const float v = offset + step * static_cast<float>(i);
    return v - std::floor(v);
}

std::string bubblePicture(int i) { return std::string("FX_Bubble/pics/bubble_") + kKinds[i % std::size(kKinds)] + ".png"; }

}  // namespace

std::vector<std::string> FloatingBubbles::pictures() {
    std::vector<std::string> paths;
    for (size_t i = 0; i < std::size(kKinds); ++i) paths.push_back(bubblePicture(static_cast<int>(i)));
    return paths;
}

FloatingBubbles* FloatingBubbles::create(const engine::Size& area) { return engine::createWithInit<FloatingBubbles>(area); }

bool FloatingBubbles::init(const engine::Size& area) {
    if (!Node::init()) return false;
    m_Area = area;
    const float widths = area.width / kDesignWidth;
    const int count = std::clamp(static_cast<int>(std::lround(kBubbleCount * widths)), kBubbleCount, kMostBubbles);
    for (int i = 0; i < count; ++i) {
        engine::Sprite* bubble = engine::Sprite::create(bubblePicture(i));
        if (!bubble) continue;
        Drift drift;
        const float size = 0.28f + 0.3f * spread(i, 0.41f);
        drift.radius = kPicturePoints * size * 0.5f;
        drift.x = area.width * (0.06f + 0.88f * spread(i, 0.13f, kAcross));
        drift.start = spread(i, 0.77f, kUp);
        // Smaller bubbles rise slower, as if further away.
        drift.speed = 28.0f + 70.0f * (size - 0.28f) / 0.3f + 6.0f * static_cast<float>(i % 3);
        drift.sway = 10.0f + 18.0f * spread(i, 0.29f);
        drift.period = 3.5f + 3.0f * spread(i, 0.53f);
        bubble->setScale(size);
        drift.opacity = static_cast<unsigned char>(120 + 80 * (size - 0.28f) / 0.3f);
        bubble->setOpacity(drift.opacity);
        addChild(bubble);
        m_Drifts.push_back(drift);
        place(bubble, drift);
    }
    return true;
}

void FloatingBubbles::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void FloatingBubbles::update(float dt) {
    m_Time += dt;
    const std::vector<engine::Node*>& bubbles = getChildren();
    for (size_t i = 0; i < bubbles.size() && i < m_Drifts.size(); ++i) place(bubbles[i], m_Drifts[i]);
}

void FloatingBubbles::place(engine::Node* bubble, const Drift& drift) const {
    const float climb = m_Area.height + 2.0f * drift.radius;
    const float risen = std::fmod(drift.start * climb + drift.speed * m_Time, climb);
    const float x = drift.x + drift.sway * std::sin(kTwoPi * m_Time / drift.period + drift.start * kTwoPi);
    bubble->setPosition(x, risen - drift.radius);
    if (!m_KeepClear.empty()) {
        const float shown = clearance(engine::Vec2(x, risen - drift.radius), drift.radius);
        bubble->setOpacity(static_cast<unsigned char>(std::lround(drift.opacity * shown)));
    }
}

void FloatingBubbles::keepClearOf(std::vector<engine::Rect> areas) {
    m_KeepClear = std::move(areas);
    const std::vector<engine::Node*>& bubbles = getChildren();
    for (size_t i = 0; i < bubbles.size() && i < m_Drifts.size(); ++i) place(bubbles[i], m_Drifts[i]);
}

// 0 while the bubble touches a kept area, 1 from kFadeDistance away, eased between.
float FloatingBubbles::clearance(const engine::Vec2& centre, float radius) const {
    float nearest = kFadeDistance;
    for (const engine::Rect& area : m_KeepClear) {
        const float dx = std::max({area.getMinX() - centre.x, 0.0f, centre.x - area.getMaxX()});
        const float dy = std::max({area.getMinY() - centre.y, 0.0f, centre.y - area.getMaxY()});
        nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy) - radius);
    }
    const float t = std::clamp(nearest / kFadeDistance, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
