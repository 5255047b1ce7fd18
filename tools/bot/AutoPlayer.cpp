#include "AutoPlayer.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "board/BoardUnits.h"
#include "board/MapLayer.h"
#include "board/Papaw.h"
#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TouchGroup.h"
#include "play/GuidUi.h"
#include "play/PastimeLayer.h"

using engine::Vec2;

namespace {

using units::kPointsPerMetre;
constexpr float kShotRadius = 18.0f;
// A shot (radius 18) touches a board bubble (radius 32.5) closer than this.
constexpr float kContactDistance = 50.5f;
// Touches this close to the target still land in it: the landing cell is the free cell
// nearest to the contact.
constexpr float kLandingSlack = 30.0f;
// The launcher waits this many still frames between shots, so falls and removals settle.
constexpr int kSettleFrames = 20;
// A tutorial page is tapped on after this many frames, once its opening has played.
constexpr int kTutorialTapFrames = 30;
// A swap must gain at least this much to be worth the tap.
constexpr float kSwapGain = 5.0f;
// One goal item outweighs a large plain clear.
constexpr float kGoalWeight = 40.0f;
// A goal item that falls is gone for good.
constexpr float kLostGoalWeight = 60.0f;
// A goal item the landing lays bare (a neighbour goes) is easier to reach next time.
constexpr float kExposedGoalWeight = 6.0f;
// A shot of the goal kind that joins goal items short of a group builds towards one.
constexpr float kBuildGoalWeight = 14.0f;

constexpr BubbleCategory kAir = BubbleCategory::Air;
constexpr BubbleCategory kLightning = BubbleCategory::Lightning;
constexpr BubbleCategory kRock = BubbleCategory::Rock;
constexpr BubbleCategory kGem = BubbleCategory::Gem;

constexpr int kCells = MapLayer::kRows * MapLayer::kColumns;
int cellIndex(int row, int column) { return row * MapLayer::kColumns + column; }

float distanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b, float* along) {
    const Vec2 ab = b - a;
    const float len2 = ab.dot(ab);
    float t = len2 > 0.0f ? (p - a).dot(ab) / len2 : 0.0f;
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    if (along) *along = t * std::sqrt(len2);
    return (a + ab * t).distance(p);
}

const Papaw* bubbleIn(const MapLayer* board, int row, int column) {
    return IsValidPos(row, column) ? board->m_BubbleGrid[row][column] : nullptr;
}

// Buffers of one search, kept between searches so that weighing a landing allocates nothing.
struct SearchBuffers {
    std::vector<RowCol> group;
    std::vector<RowCol> stack;
    std::vector<char> seen = std::vector<char>(kCells, 0);
    std::vector<char> removed = std::vector<char>(kCells, 0);
    std::vector<char> hangs = std::vector<char>(kCells, 0);
    // The centres of the bubbles a shot can meet on its way up the screen.
    std::vector<Vec2> obstacles;
    // Whether every occupied cell hangs from row 0 as the board stands: then a landing that
    // removes nothing drops nothing either.
    bool allHang = false;
};

SearchBuffers& searchBuffers() {
    static thread_local SearchBuffers buffers;
    return buffers;
}

// Alike bubbles connected to the landing cell, plus the shot itself, into buffers.group.
void groupAt(const MapLayer* board, int row, int column, const std::string& key, SearchBuffers& buffers) {
    std::vector<RowCol>& group = buffers.group;
    group.assign(1, RowCol(row, column));
    std::vector<char>& seen = buffers.seen;
    std::fill(seen.begin(), seen.end(), 0);
    seen[cellIndex(row, column)] = 1;
    for (size_t i = 0; i < group.size(); ++i) {
        for (const RowCol& n : aroundCells(group[i].row, group[i].column)) {
            const Papaw* b = bubbleIn(board, n.row, n.column);
            if (!b || seen[cellIndex(n.row, n.column)] || b->m_KindData.key != key) continue;
            seen[cellIndex(n.row, n.column)] = 1;
            group.push_back(n);
        }
    }
}

bool canLandIn(const MapLayer* board, int row, int column) {
    if (!IsValidPos(row, column) || bubbleIn(board, row, column)) return false;
    if (row == 0) return true;
    for (const RowCol& n : aroundCells(row, column)) {
        if (bubbleIn(board, n.row, n.column)) return true;
    }
    return false;
}

// The gem that a landing in this cell touches: a gem body next to it, or the gem whose
// covered cell is next to it.
const Papaw* gemTouchedFrom(const MapLayer* board, int row, int column) {
    for (const RowCol& n : aroundCells(row, column)) {
        const Papaw* q = bubbleIn(board, n.row, n.column);
        if (!q || q->m_KindData.category != kGem) continue;
        if (q->m_LevelRecord.I == 0) return q;
        for (const RowCol& m : aroundCells(n.row, n.column)) {
            const Papaw* gem = bubbleIn(board, m.row, m.column);
            if (gem && gem->m_KindData.category == kGem && gem->m_LevelRecord.I == 0) return gem;
        }
        return nullptr;
    }
    return nullptr;
}

// What a shot of `shot` landing in (row, column) clears, as the rules would: its group of
// three or more with the rocks beside it, the rows of the lightning bubbles it touches, a gem
// of its colour with the cells it covers, and then whatever no longer hangs from row 0.
struct Landing {
    int group = 0;
    int cleared = 0;
    int dropped = 0;
    int goalItems = 0;
    int goalsLost = 0;  // goal items that fall where they no longer count
    int goalsExposed = 0;  // goal items that stay with a neighbour gone
    int goalsJoined = 0;   // goal items of the shot's own kind beside a landing that stays
    bool turnsGem = false;  // it recolours a gem, readying it for the next shot
};

bool isGoalItem(const MapLayer* board, const Papaw* bubble, int row, int column, const AutoPlayer::Goal& goal) {
    switch (goal.type) {
        case AutoPlayer::Goal::Tiles:
            return board->m_DownGrid[row][column] != nullptr;
        case AutoPlayer::Goal::Kind:
            return bubble && bubble->m_KindData.armature == goal.armature;
        case AutoPlayer::Goal::Gems:
            return bubble && bubble->m_KindData.category == kGem && bubble->m_LevelRecord.I == 0;
        default:
            return false;
    }
}

// Goal items of the shot's own kind beside the landing cell: cats to join, so that the next
// cat shot makes a group of them.
int goalItemsJoined(const MapLayer* board, int row, int column, const BUBBLE_DATA& shot, const AutoPlayer::Goal& goal) {
    if (goal.type != AutoPlayer::Goal::Kind || shot.armature != goal.armature) return 0;
    int joined = 0;
    for (const RowCol& n : aroundCells(row, column)) {
        const Papaw* b = bubbleIn(board, n.row, n.column);
        if (b && b->m_KindData.armature == goal.armature) ++joined;
    }
    return joined;
}

// Marks in buffers.hangs what hangs from row 0 through occupied cells; `extra` (when valid)
// counts as occupied and `removed` cells as empty.
template <typename Occupied>
void floodFromTop(SearchBuffers& buffers, Occupied occupied) {
    std::vector<char>& hangs = buffers.hangs;
    std::fill(hangs.begin(), hangs.end(), 0);
    std::vector<RowCol>& stack = buffers.stack;
    stack.clear();
    for (int c = 0; c < MapLayer::cellsInRow(0); ++c) {
        if (occupied(0, c)) {
            hangs[cellIndex(0, c)] = 1;
            stack.emplace_back(0, c);
        }
    }
    while (!stack.empty()) {
        const RowCol cell = stack.back();
        stack.pop_back();
        for (const RowCol& n : aroundCells(cell.row, cell.column)) {
            if (!occupied(n.row, n.column) || hangs[cellIndex(n.row, n.column)]) continue;
            hangs[cellIndex(n.row, n.column)] = 1;
            stack.push_back(n);
        }
    }
}

// What the search needs of the board as it stands, once per search.
void prepareSearch(const MapLayer* board, const Vec2& from, float screenTop, SearchBuffers& buffers) {
    // A path runs between the launcher and the top of the screen; a bubble further than the
    // contact distance (with a point of slack for rounding) beyond that band cannot meet it.
    const float margin = kContactDistance + 2.0f;
    buffers.obstacles.clear();
    for (const Papaw* bubble : board->m_BubbleList) {
        if (!bubble->isOnGrid() || bubble->m_KindData.category == kAir) continue;
        const Vec2 centre = board->getPosByRowAndCol(bubble->getRowIndex(), bubble->getColumnIndex());
        if (centre.y < from.y - margin || centre.y > screenTop + margin) continue;
        buffers.obstacles.push_back(centre);
    }
    floodFromTop(buffers, [&](int r, int c) { return IsValidPos(r, c) && bubbleIn(board, r, c); });
    buffers.allHang = true;
    for (int r = 0; r < MapLayer::kRows && buffers.allHang; ++r) {
        for (int c = 0; c < MapLayer::cellsInRow(r); ++c) {
            if (board->m_BubbleGrid[r][c] && !buffers.hangs[cellIndex(r, c)]) {
                buffers.allHang = false;
                break;
            }
        }
    }
}

Landing simulateLanding(const MapLayer* board, int row, int column, const BUBBLE_DATA& shot,
                        const AutoPlayer::Goal& goal, SearchBuffers& buffers) {
    Landing landing;
    std::vector<char>& removed = buffers.removed;
    std::fill(removed.begin(), removed.end(), 0);
    int removedCount = 0;
    auto removeCell = [&](int r, int c) {
        if (IsValidPos(r, c) && (bubbleIn(board, r, c) || (r == row && c == column)) && !removed[cellIndex(r, c)]) {
            removed[cellIndex(r, c)] = 1;
            ++removedCount;
        }
    };
    groupAt(board, row, column, shot.key, buffers);
    const std::vector<RowCol>& group = buffers.group;
    landing.group = static_cast<int>(group.size());
    if (group.size() >= 3) {
        for (const RowCol& g : group) {
            removeCell(g.row, g.column);
            for (const RowCol& n : aroundCells(g.row, g.column)) {
                const Papaw* b = bubbleIn(board, n.row, n.column);
                if (b && b->m_KindData.category == kRock) removeCell(n.row, n.column);
            }
        }
    }
    for (const RowCol& n : aroundCells(row, column)) {
        const Papaw* b = bubbleIn(board, n.row, n.column);
        if (!b || b->m_KindData.category != kLightning) continue;
        for (int c = 0; c < MapLayer::cellsInRow(n.row); ++c) removeCell(n.row, c);
    }
    if (const Papaw* gem = gemTouchedFrom(board, row, column)) {
        if (std::atoi(shot.color.c_str()) == gem->m_KindData.C) {
            const int gr = gem->getRowIndex();
            const int gc = gem->getColumnIndex();
            removeCell(gr, gc);
            for (const RowCol& n : aroundCells(gr, gc)) removeCell(n.row, n.column);
        } else {
            landing.turnsGem = true;
        }
    }
    // Nothing goes and everything hangs already: the shot stays and nothing falls.
    if (removedCount == 0 && buffers.allHang) {
        if (goal.type == AutoPlayer::Goal::Tiles && board->m_DownGrid[row][column]) --landing.goalItems;
        landing.goalsJoined = goalItemsJoined(board, row, column, shot, goal);
        return landing;
    }
    // What still hangs from row 0 once the removed cells are gone.
    floodFromTop(buffers, [&](int r, int c) {
        return IsValidPos(r, c) && !removed[cellIndex(r, c)] && (bubbleIn(board, r, c) || (r == row && c == column));
    });
    const std::vector<char>& hangs = buffers.hangs;
    for (const Papaw* bubble : board->m_BubbleList) {
        if (!bubble->isOnGrid()) continue;
        const int r = bubble->getRowIndex();
        const int c = bubble->getColumnIndex();
        if (!IsValidPos(r, c) || board->m_BubbleGrid[r][c] != bubble) continue;
        const bool gone = removed[cellIndex(r, c)] != 0;
        const bool falls = !gone && !hangs[cellIndex(r, c)];
        if (!gone && !falls) {
            if (isGoalItem(board, bubble, r, c, goal)) {
                for (const RowCol& n : aroundCells(r, c)) {
                    if (!IsValidPos(n.row, n.column) || !bubbleIn(board, n.row, n.column)) continue;
                    const int i = cellIndex(n.row, n.column);
                    if (removed[i] || !hangs[i]) {
                        ++landing.goalsExposed;
                        break;
                    }
                }
            }
            continue;
        }
        ++(gone ? landing.cleared : landing.dropped);
        if (!isGoalItem(board, bubble, r, c, goal)) continue;
        // Freed bubbles count only when they pop; one that falls into a jar is lost.
        if (falls && goal.type == AutoPlayer::Goal::Kind)
            ++landing.goalsLost;
        else
            ++landing.goalItems;
    }
    // Landing on an uncovered tile and staying there covers it again.
    const bool shotStays = !removed[cellIndex(row, column)] && hangs[cellIndex(row, column)];
    if (goal.type == AutoPlayer::Goal::Tiles && shotStays && board->m_DownGrid[row][column]) --landing.goalItems;
    if (shotStays) landing.goalsJoined = goalItemsJoined(board, row, column, shot, goal);
    return landing;
}

float valueOf(const Landing& landing, int row, bool bank) {
    const int gone = landing.cleared + landing.dropped;
    float value = gone > 0 ? 100.0f + landing.cleared + 1.5f * landing.dropped : 10.0f * landing.group;
    value += kGoalWeight * landing.goalItems - kLostGoalWeight * landing.goalsLost + (landing.turnsGem ? 8.0f : 0.0f);
    value += kExposedGoalWeight * landing.goalsExposed + kBuildGoalWeight * landing.goalsJoined;
    // Ties go to straight shots and to cells low on the board.
    return value + row * 0.01f - (bank ? 1.0f : 0.0f);
}

// Whether a shot along a→b meets no bubble before it is near `target`. Air bubbles pop and
// let the shot through (they are not among the obstacles).
bool clearPath(const std::vector<Vec2>& obstacles, const Vec2& a, const Vec2& b, const Vec2& target,
               float travelledBefore, float totalLength) {
    for (const Vec2& centre : obstacles) {
        float along = 0.0f;
        if (distanceToSegment(centre, a, b, &along) >= kContactDistance) continue;
        // Touching a neighbour of the target just before arriving still lands there.
        const float remaining = totalLength - (travelledBefore + along);
        if (remaining > kLandingSlack + kContactDistance) return false;
        if (centre.distance(target) > 2.0f * static_cast<float>(MapLayer::kRadius) + 1.0f) return false;
    }
    return true;
}

// The aim test of the launcher: steep enough, upwards, and the finger well above the launcher.
bool validAim(const Vec2& from, const Vec2& touch) {
    const Vec2 d = from - touch;
    const float len = d.length();
    return len > 0.0f && std::fabs(d.x) / len < 0.95f && d.y < 0.0f;
}

// Whether the straight path (0) or the bank off the left (1) or right (2) wall reaches target.
bool pathReaches(const std::vector<Vec2>& obstacles, const Vec2& from, const Vec2& target, const Vec2& mirrored,
                 int path, float width) {
    const float total = from.distance(mirrored);
    if (path == 0) return clearPath(obstacles, from, target, target, 0.0f, total);
    const float wallX = path == 1 ? kShotRadius : width - kShotRadius;
    const float t = (wallX - from.x) / (mirrored.x - from.x);
    const Vec2 bounce(wallX, from.y + (mirrored.y - from.y) * t);
    const float first = from.distance(bounce);
    return clearPath(obstacles, from, bounce, target, 0.0f, total) &&
           clearPath(obstacles, bounce, target, target, first, total);
}

bool isBooster(const Papaw* bubble) { return bubble->getIsCaiQiu() || bubble->getIsHuoQiu() || bubble->getIsZhaDan(); }

Vec2 bodyPoint(const Papaw* bubble) {
    const b2Vec2 body = bubble->GetBody()->GetPosition();
    return Vec2(body.x * kPointsPerMetre, body.y * kPointsPerMetre);
}

void tapAt(int id, const Vec2& at) {
    auto* touches = engine::Director::getInstance()->getTouchDispatcher();
    touches->handleTouch(engine::TouchDispatcher::Phase::Began, id, at);
    touches->handleTouch(engine::TouchDispatcher::Phase::Ended, id, at);
}

}  // namespace

bool AutoPlayer::parseStyle(const std::string& name, Style& style) {
    if (name == "skilled") style = Style::Skilled;
    else if (name == "casual") style = Style::Casual;
    else return false;
    return true;
}

const char* AutoPlayer::styleName(Style style) { return style == Style::Casual ? "casual" : "skilled"; }

float AutoPlayer::casualAimError(unsigned long long seed, int shot) {
    // splitmix64 of the seed and the shot: every shot its own error, the same on every run.
    unsigned long long z = seed * 0x9E3779B97F4A7C15ULL + static_cast<unsigned long long>(shot) + 0x632BE59BD9B4E019ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    const double unit = static_cast<double>(z >> 11) / static_cast<double>(1ULL << 53);
    return static_cast<float>((unit * 2.0 - 1.0) * kCasualAimError);
}

AutoPlayer::Aim AutoPlayer::chooseAim(const MapLayer* board, const Vec2& from, const BUBBLE_DATA& shot,
                                      const Goal& goal, const std::set<int>* avoid) {
    // The board's own space: the design column (the board is shifted into it on wide frames).
    const engine::Rect column = engine::Director::getInstance()->getScreenShape().playArea();
    const engine::Size visible(column.size.width, column.size.height);
    SearchBuffers& buffers = searchBuffers();
    prepareSearch(board, from, visible.height, buffers);
    Aim best;
    for (int row = 0; row < MapLayer::kRows; ++row) {
        // Rows run down the screen: never beyond its top, and never below (or level with) the
        // launcher, past which no deeper row can be either.
        const float rowY = board->getPosByRowAndCol(row, 0).y;
        if (rowY > visible.height) continue;
        if (rowY <= from.y + 60.0f) break;
        for (int column = 0; column < MapLayer::cellsInRow(row); ++column) {
            if (!canLandIn(board, row, column)) continue;
            const Vec2 target = board->getPosByRowAndCol(row, column);
            // Mirrored targets stand for a bank off the left or right wall; the shot's centre turns
            // one radius short of the wall.
            const float left = kShotRadius;
            const float right = visible.width - kShotRadius;
            const Vec2 aims[3] = {target, Vec2(2.0f * left - target.x, target.y), Vec2(2.0f * right - target.x, target.y)};
            bool simulated = false;
            Landing landing;
            for (int path = 0; path < 3; ++path) {
                const Vec2& mirrored = aims[path];
                if (avoid && avoid->count(cellIndex(row, column) * 3 + path)) continue;
                if (!validAim(from, mirrored) || !pathReaches(buffers.obstacles, from, target, mirrored, path, visible.width))
                    continue;
                if (!simulated) {
                    landing = simulateLanding(board, row, column, shot, goal, buffers);
                    simulated = true;
                }
                const float value = valueOf(landing, row, path != 0);
                if (value <= best.value) continue;
                best.value = value;
                best.touch = from + (mirrored - from) / from.distance(mirrored) * 300.0f;
                best.row = row;
                best.column = column;
                best.groupSize = landing.group;
                best.cleared = landing.cleared + landing.dropped;
                best.goalItems = landing.goalItems;
                best.bank = path != 0;
                best.path = path;
            }
        }
    }
    return best;
}

AutoPlayer::Aim AutoPlayer::chooseAim(const MapLayer* board, const Vec2& from, const std::string& key) {
    BUBBLE_DATA kind = PapawData::SharedBubbleDate()->GetBubbleDateByKey(key);
    kind.key = key;
    return chooseAim(board, from, kind, Goal());
}

AutoPlayer::Goal AutoPlayer::goalOf(const MapLayer* board) {
    Goal goal;
    const auto* screen = board ? dynamic_cast<const PastimeLayer*>(board->getHost()) : nullptr;
    if (!screen || screen->level_type < Goal::Tiles || screen->level_type > Goal::Gems) return goal;
    goal.type = screen->level_type;
    goal.armature = screen->goal_arm_name;
    return goal;
}

bool AutoPlayer::readyToShoot(const MapLayer* board) {
    if (!board || !board->isPlayReady() || board->m_Busy || board->m_AnyMoving || board->isEndSequence()) return false;
    const Papaw* ready = board->m_ReadyBubble;
    return ready && ready->GetBody() && !ready->getIsMoving();
}

// A tutorial's pages hold the board until they are tapped through; its finger page hands the
// board back, and the first shot closes it.
bool AutoPlayer::tapThroughTutorial(MapLayer* board) {
    auto* screen = dynamic_cast<PastimeLayer*>(board->getHost());
    auto* guide = screen ? dynamic_cast<GuidUi*>(screen->getChildByTag(PastimeLayer::kGuideTag)) : nullptr;
    if (!guide || guide->isFinished() || !guide->getUi()) return false;
    engine::ui::Widget* skip = guide->getUi()->getWidgetByName("guid_skip_pic");
    if (!skip || !skip->isVisible()) return false;
    if (++m_tutorialFrames >= kTutorialTapFrames) {
        m_tutorialFrames = 0;
        tapAt(1, skip->getWorldPosition());
    }
    return true;
}

bool AutoPlayer::swapIfNextIsBetter(MapLayer* board, const Vec2& from, const Aim& readyAim, const Goal& goal) {
    const Papaw* next = board->m_NextBubble;
    if (m_swappedThisShot || !next || !board->m_Launcher || isBooster(board->m_ReadyBubble) || isBooster(next))
        return false;
    const Aim nextAim = chooseAim(board, from, next->m_KindData, goal, &m_misses);
    if (nextAim.row < 0 || nextAim.value < readyAim.value + kSwapGain) return false;
    m_swappedThisShot = true;
    ++m_swaps;
    tapAt(0, board->convertToWorldSpace(board->m_Launcher->getPosition()));
    return true;
}

// A shot meant to clear that cleared nothing, or meant to stay that left its cell empty, met
// something the aim did not foresee (a black hole, a body wider than its cell, a scroll).
void AutoPlayer::noteMiss(const MapLayer* board) {
    if (m_lastAim.row < 0) return;
    const int bubbles = static_cast<int>(board->m_BubbleList.size());
    const bool missed = m_lastAim.cleared > 0 ? bubbles >= m_bubblesBeforeShot
                                              : !bubbleIn(board, m_lastAim.row, m_lastAim.column);
    if (missed) m_misses.insert(cellIndex(m_lastAim.row, m_lastAim.column) * 3 + m_lastAim.path);
    m_lastAim = Aim();
}

bool AutoPlayer::update(MapLayer* board) {
    if (board && tapThroughTutorial(board)) return false;
    if (!readyToShoot(board)) {
        m_quietFrames = 0;
        return false;
    }
    if (++m_quietFrames < kSettleFrames) return false;
    m_quietFrames = 0;
    const Papaw* ready = board->m_ReadyBubble;
    const Vec2 from = bodyPoint(ready);
    const Goal goal = goalOf(board);
    noteMiss(board);
    Aim aim = chooseAim(board, from, ready->m_KindData, goal, &m_misses);
    const bool casual = m_model.style == Style::Casual;
    if (!casual && swapIfNextIsBetter(board, from, aim, goal)) return false;
    // Nothing reachable: shoot straight up and let the rules sort it out.
    if (aim.row < 0) aim.touch = from + Vec2(0.0f, 300.0f);
    if (casual) {
        // The hand strays; an aim that strays past what the launcher takes is shot as meant.
        const float turn = casualAimError(m_model.seed, m_shots) * 3.14159265f / 180.0f;
        const Vec2 d = aim.touch - from;
        const Vec2 strayed = from + Vec2(d.x * std::cos(turn) - d.y * std::sin(turn), d.x * std::sin(turn) + d.y * std::cos(turn));
        if (validAim(from, strayed)) aim.touch = strayed;
    }
    tapAt(0, board->convertToWorldSpace(aim.touch));
    m_lastAim = aim;
    m_bubblesBeforeShot = static_cast<int>(board->m_BubbleList.size());
    m_swappedThisShot = false;
    ++m_shots;
    return true;
}
