#include "AutoPlayer.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "board/MapLayer.h"
#include "board/Papaw.h"
#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"

using engine::Vec2;

namespace {

constexpr float kPointsPerMetre = 32.0f;
// A shot (radius 18) touches a board bubble (radius 32.5) closer than this.
constexpr float kContactDistance = 50.5f;
// Touches this close to the target still land in it: the landing cell is the free cell
// nearest to the contact.
constexpr float kLandingSlack = 30.0f;
// The launcher waits this many still frames between shots, so falls and removals settle.
constexpr int kSettleFrames = 20;

float distanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b, float* along) {
    const Vec2 ab = b - a;
    const float len2 = ab.dot(ab);
    float t = len2 > 0.0f ? (p - a).dot(ab) / len2 : 0.0f;
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    if (along) *along = t * std::sqrt(len2);
    return (a + ab * t).distance(p);
}

bool occupied(const MapLayer* board, int row, int column) {
    return IsValidPos(row, column) && board->m_BubbleGrid[row][column] != nullptr;
}

// Alike bubbles connected to the landing cell, plus the shot itself.
int groupSizeAt(const MapLayer* board, int row, int column, const std::string& key) {
    std::vector<RowCol> stack{RowCol(row, column)};
    std::vector<std::vector<bool>> seen(MapLayer::kRows, std::vector<bool>(MapLayer::kColumns, false));
    seen[row][column] = true;
    int size = 0;
    while (!stack.empty()) {
        RowCol c = stack.back();
        stack.pop_back();
        ++size;
        std::vector<RowCol> around;
        GetAround(c.row, c.column, around);
        for (const RowCol& n : around) {
            if (!occupied(board, n.row, n.column) || seen[n.row][n.column]) continue;
            const Papaw* b = board->m_BubbleGrid[n.row][n.column];
            if (b->m_KindData.key != key) continue;
            seen[n.row][n.column] = true;
            stack.push_back(n);
        }
    }
    return size;
}

bool canLandIn(const MapLayer* board, int row, int column) {
    if (!IsValidPos(row, column) || occupied(board, row, column)) return false;
    if (row == 0) return true;
    std::vector<RowCol> around;
    GetAround(row, column, around);
    for (const RowCol& n : around) {
        if (occupied(board, n.row, n.column)) return true;
    }
    return false;
}

// Whether a shot along a→b meets no bubble before it is near `target`.
bool clearPath(const MapLayer* board, const Vec2& a, const Vec2& b, const Vec2& target, float travelledBefore,
               float totalLength) {
    for (const Papaw* bubble : board->m_BubbleList) {
        if (!bubble->isOnGrid()) continue;
        const Vec2 centre = board->getPosByRowAndCol(bubble->getRowIndex(), bubble->getColumnIndex());
        float along = 0.0f;
        if (distanceToSegment(centre, a, b, &along) >= kContactDistance) continue;
        // Touching a neighbour of the target just before arriving still lands there.
        const float remaining = totalLength - (travelledBefore + along);
        if (remaining > kLandingSlack + kContactDistance) return false;
        if (centre.distance(target) > 2.0f * 32.5f + 1.0f) return false;
    }
    return true;
}

// The aim test of the launcher: steep enough, upwards, and the finger well above the launcher.
bool validAim(const Vec2& from, const Vec2& touch) {
    const Vec2 d = from - touch;
    const float len = d.length();
    return len > 0.0f && std::fabs(d.x) / len < 0.95f && d.y < 0.0f;
}

}  // namespace

AutoPlayer::Aim AutoPlayer::chooseAim(const MapLayer* board, const Vec2& from, const std::string& key) {
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    Aim best;
    float bestScore = -1.0f;
    for (int row = 0; row < MapLayer::kRows; ++row) {
        for (int column = 0; column < MapLayer::cellsInRow(row); ++column) {
            if (!canLandIn(board, row, column)) continue;
            const Vec2 target = board->getPosByRowAndCol(row, column);
            if (target.y <= from.y + 60.0f) continue;
            const int group = groupSizeAt(board, row, column, key);
            // Mirrored targets stand for a bank off the left (x = 0) or right wall.
            const Vec2 aims[3] = {target, Vec2(-target.x, target.y), Vec2(2.0f * width - target.x, target.y)};
            for (int path = 0; path < 3; ++path) {
                const Vec2 mirrored = aims[path];
                if (!validAim(from, mirrored)) continue;
                const float total = from.distance(mirrored);
                bool clear;
                if (path == 0) {
                    clear = clearPath(board, from, target, target, 0.0f, total);
                } else {
                    const float wallX = path == 1 ? 0.0f : width;
                    const float t = (wallX - from.x) / (mirrored.x - from.x);
                    const Vec2 bounce(wallX, from.y + (mirrored.y - from.y) * t);
                    const float first = from.distance(bounce);
                    clear = clearPath(board, from, bounce, target, 0.0f, total) &&
                            clearPath(board, bounce, target, target, first, total);
                }
                if (!clear) continue;
                // Groups of three pop; beyond that, prefer straight shots and cells low on the board.
                float score = static_cast<float>(group >= 3 ? 100 + group : group * 10);
                score += row * 0.01f - (path == 0 ? 0.0f : 1.0f);
                if (score <= bestScore) continue;
                bestScore = score;
                const Vec2 dir = (mirrored - from) / total;
                best.touch = from + dir * 300.0f;
                best.row = row;
                best.column = column;
                best.groupSize = group;
                best.bank = path != 0;
            }
        }
    }
    return best;
}

bool AutoPlayer::readyToShoot(const MapLayer* board) {
    if (!board || !board->m_PlayReady || board->m_Busy || board->m_AnyMoving || board->m_EndSequence) return false;
    const Papaw* ready = board->m_ReadyBubble;
    return ready && ready->GetBody() && !ready->getIsMoving();
}

bool AutoPlayer::update(MapLayer* board) {
    if (!readyToShoot(board)) {
        m_quietFrames = 0;
        return false;
    }
    if (++m_quietFrames < kSettleFrames) return false;
    m_quietFrames = 0;
    const b2Vec2 body = board->m_ReadyBubble->GetBody()->GetPosition();
    const Vec2 from(body.x * kPointsPerMetre, body.y * kPointsPerMetre);
    Aim aim = chooseAim(board, from, board->m_ReadyBubble->m_KindData.key);
    // Nothing reachable: shoot straight up and let the rules sort it out.
    if (aim.row < 0) aim.touch = from + Vec2(0.0f, 300.0f);
    auto* touches = engine::Director::getInstance()->getTouchDispatcher();
    touches->handleTouch(engine::TouchDispatcher::Phase::Began, 0, aim.touch);
    touches->handleTouch(engine::TouchDispatcher::Phase::Ended, 0, aim.touch);
    ++m_shots;
    return true;
}
