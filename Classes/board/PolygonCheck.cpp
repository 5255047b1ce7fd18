#include "board/PolygonCheck.h"

#include <cmath>

// The hull and area steps repeat b2PolygonShape::Set of Box2D 2.4.1 operation for operation,
// so a polygon that passes here passes its assertions too; the weld step is stricter.
namespace {

// Points closer than this are welded by Box2D (at half the distance); we refuse them outright
// so the welded count cannot depend on rounding.
constexpr float kMinPointDistance = b2_linearSlop;

// Gift wrapping as Box2D does it; false when the walk does not close within `count` points.
bool hullOf(const b2Vec2* ps, int n, b2Vec2* hullPoints, int& m) {
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        const float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int hull[b2_maxPolygonVertices];
    m = 0;
    int ih = i0;
    for (;;) {
        if (m >= n) return false;
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[hull[m]];
            const b2Vec2 v = ps[j] - ps[hull[m]];
            const float c = b2Cross(r, v);
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    for (int i = 0; i < m; ++i) hullPoints[i] = ps[hull[i]];
    return true;
}

// The area exactly as Box2D's centroid step sums it, from the first vertex.
float areaOf(const b2Vec2* vs, int count) {
    const b2Vec2 s = vs[0];
    float area = 0.0f;
    for (int i = 0; i < count; ++i) {
        const b2Vec2 p1 = vs[0] - s;
        const b2Vec2 p2 = vs[i] - s;
        const b2Vec2 p3 = i + 1 < count ? vs[i + 1] - s : vs[0] - s;
        const b2Vec2 e1 = p2 - p1;
        const b2Vec2 e2 = p3 - p1;
        const float D = b2Cross(e1, e2);
        area += 0.5f * D;
    }
    return area;
}

}  // namespace

bool PolygonCheck::inRange(float metres) { return std::isfinite(metres) && std::fabs(metres) <= kMaxMetres; }

const char* PolygonCheck::fault(const b2Vec2* points, int count) {
    if (count < 3) return "fewer than 3 points";
    if (count > b2_maxPolygonVertices) return "more than 8 points";
    for (int i = 0; i < count; ++i) {
        if (!inRange(points[i].x) || !inRange(points[i].y)) return "a point not finite or too far out";
    }
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < i; ++j) {
            if (b2DistanceSquared(points[i], points[j]) < kMinPointDistance * kMinPointDistance)
                return "two points (nearly) the same";
        }
    }
    b2Vec2 hull[b2_maxPolygonVertices];
    int m = 0;
    if (!hullOf(points, count, hull, m)) return "no convex hull";
    if (m < 3) return "points on one line";
    for (int i = 0; i < m; ++i) {
        const b2Vec2 edge = hull[i + 1 < m ? i + 1 : 0] - hull[i];
        // Box2D asserts on b2_epsilon squared; a margin keeps us clear of it.
        if (edge.LengthSquared() <= 4.0f * b2_epsilon * b2_epsilon) return "an edge of no length";
    }
    // Box2D asserts the area above b2_epsilon; twice that leaves room for rounding.
    if (!(areaOf(hull, m) > 2.0f * b2_epsilon)) return "area too small";
    return nullptr;
}
