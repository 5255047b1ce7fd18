/*
 * Draws a dotted aim line over the board with a row of sprites. SetMapLayer and changeColor build
 * the dots, hidden; upLine then walks the ray from BallPoint towards CuePoint and decides where
 * the line ends. The walk tests fixed points 50 apart, while the dots themselves are put at
 * getLinePos, which adds the crawl in m_Phase. Nothing shows until a board is set and Drawing is
 * true, and changeColor turns Drawing off again.
 */
#include "board/spotContainer.h"

#include <cmath>
#include <string>

#include "board/BoardHost.h"
#include "board/MapLayer.h"
#include "board/Papaw.h"
#include "engine/base/Director.h"
#include "data/PapawData.h"
#include "engine/render/Sprite.h"

using engine::Sprite;
using engine::Vec2;

namespace {
constexpr const char* kBoosterDot = "point/fx_hong.png";

std::string dotPicture(const std::string& armature) { return "point/" + armature + ".png"; }
}  // namespace

spotContainer* spotContainer::create() {
    auto* line = new spotContainer();
    if (line->init()) {
        line->autorelease();
        return line;
    }
    delete line;
    return nullptr;
}

bool spotContainer::init() { return Node::init(); }

std::vector<std::string> spotContainer::pictures() {
    std::vector<std::string> paths{kBoosterDot};
    for (const BUBBLE_DATA& kind : PapawData::SharedBubbleDate()->GetBubbleDate()) paths.push_back(dotPicture(kind.armature));
    return paths;
}

void spotContainer::SetMapLayer(MapLayer* board) {
    m_MapLayer = board;
    m_LastDot = kDotCount - 1;
    makeDots(kBoosterDot);
}

void spotContainer::changeColor(Papaw* bubble) {
    Drawing = false;
    // The old dots must leave the board before makeDots runs, because makeDots empties the list
    // without detaching the sprites.
    removeDots();
    const bool booster = bubble && (bubble->getIsCaiQiu() || bubble->getIsZhaDan() || bubble->getIsHuoQiu());
    if (booster || !bubble) {
        makeDots(kBoosterDot);
    } else {
        makeDots(dotPicture(bubble->m_KindData.armature).c_str());
    }
}

void spotContainer::makeDots(const char* picture) {
    m_Dots.clear();
    if (!m_MapLayer) return;
    for (int i = 0; i < kDotCount; ++i) {
        Sprite* dot = Sprite::create(picture);
        // A missing picture still leaves a dot, so the line keeps its 21 places.
        if (!dot) dot = Sprite::create();
        dot->setVisible(false);
        m_MapLayer->addChild(dot, kDotZ);
        m_Dots.push_back(dot);
    }
}

void spotContainer::removeDots() {
    for (Sprite* dot : m_Dots) dot->removeFromParent();
    m_Dots.clear();
}

void spotContainer::hideFrom(int from) {
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(m_Dots.size()); ++i)
        m_Dots[i]->setVisible(false);
}

void spotContainer::hideAll() {
    for (Sprite* dot : m_Dots) {
        dot->stopAllActions();
        dot->setVisible(false);
    }
}

float spotContainer::aimAngle() const {
    return std::atan2(CuePoint.y - BallPoint.y, CuePoint.x - BallPoint.x);
}

Vec2 spotContainer::getLinePos(int i) const {
    const float theta = aimAngle();
    const float s = kDotStep * static_cast<float>(i) + static_cast<float>(m_Phase);
    float x = BallPoint.x + s * std::cos(theta);
    const float y = BallPoint.y + s * std::sin(theta);
    // Only x is folded back while y runs on: x = 730 becomes 2 * 702 - 730 = 674.
    if (x > kRightWall) x = 2.0f * kRightWall - x;
    if (x < kLeftWall) x = 2.0f * kLeftWall - x;
    return Vec2(x, y);
}

bool spotContainer::isFree(float x, float y) const {
    return m_MapLayer->GetRowColIsNullByPos(static_cast<int>(x), static_cast<int>(y));
}

bool spotContainer::placeIfFree(int i, float x, float y) {
    if (!isFree(x, y)) return false;
    // SetMapLayer sets m_LastDot to 20, so dots 0 to 18 can show; dots 19 and 20 are still placed
    // but stay hidden. The free test used the point without the crawl, the position includes it.
    m_Dots[i]->setVisible(i < m_LastDot - 1);
    m_Dots[i]->setPosition(getLinePos(i));
    return true;
}

float spotContainer::topLimit() const {
    BoardHost* host = m_MapLayer->getHost();
    const float panel = host ? host->getUpPannelSize().height : 0.0f;
    return engine::Director::getInstance()->getVisibleSize().height - panel - 35.0f;
}

void spotContainer::upLine() {
    // The loop below indexes all 21 dots and isFree uses the board without a check, so both are
    // checked here first.
    if (!m_MapLayer || static_cast<int>(m_Dots.size()) < kDotCount) return;
    if (!Drawing) {
        hideAll();
        return;
    }
    // Refreshed before the angle is taken, as aimAngle and getLinePos both read BallPoint.
    BallPoint = m_MapLayer->getReadyPos(1);
    m_Phase += kPhaseStep;
    // The phase climbs by 2 to 50 and then starts again at 0. At 50 dot i stands where dot i + 1
    // stands at 0, so the line seems to flow on.
    if (m_Phase > kPhaseMax) m_Phase = 0;

    const float theta = aimAngle();
    const float top = topLimit();
    const bool fireball = m_MapLayer->getReadyBubble() && m_MapLayer->getReadyBubble()->getIsHuoQiu();
    for (int i = 0; i < kDotCount; ++i) {
        const float step = kDotStep * static_cast<float>(i);
        const float y = BallPoint.y + step * std::sin(theta);
        float x = BallPoint.x + step * std::cos(theta);
        if (y > top) {
            hideFrom(i);
            break;
        }
        const bool pastRight = x >= kFieldWidth;
        const bool pastLeft = x < 0.0f;
        if (pastRight || pastLeft) {
            // Beyond the wall: a fireball's line ends before it, others show the one
            // mirrored dot.
            if (fireball) {
                hideFrom(i - 1);
                // The ray is straight, so the later points lie beyond the same wall and can only
                // hide dots again until the loop ends.
                continue;
            }
            // A taken mirrored point ends the line as any taken point does.
            const bool placed = placeIfFree(i, pastRight ? 2.0f * kRightWall - x : 2.0f * kLeftWall - x, y);
            hideFrom(placed ? i + 1 : i - 1);
            break;
        }
        if (x > kRightWall) x = 2.0f * kRightWall - x;
        if (x < kLeftWall) x = 2.0f * kLeftWall - x;
        if (!placeIfFree(i, x, y)) {
            // Dot i - 1 goes too, since its crawl of up to 50 would carry it onto the taken point.
            hideFrom(i - 1);
            break;
        }
    }
    m_LastCue = CuePoint;
}
