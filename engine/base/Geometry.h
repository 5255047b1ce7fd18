/*
 * Plain value types for points, sizes, boxes, colours and 2D transforms; they own nothing and copy
 * freely. Points and sizes start at zero, colours at full white and a transform at the identity.
 * Transforms are chained with concat(), a point is mapped with apply(), and inverted() gives the
 * way back.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    // Exact float comparison without a tolerance: results reached by different sums may differ in
    // the last bit and compare unequal.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    // Edges count as inside, so two boxes that share an edge both contain a point on it. With a
    // negative width or height no point is inside.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
};

struct Color3B {
    unsigned char r = 255;
    unsigned char g = 255;
    unsigned char b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(unsigned char pr, unsigned char pg, unsigned char pb) : r(pr), g(pg), b(pb) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Color4B {
    unsigned char r = 255;
    unsigned char g = 255;
    unsigned char b = 255;
    unsigned char a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(unsigned char pr, unsigned char pg, unsigned char pb, unsigned char pa)
        : r(pr), g(pg), b(pb), a(pa) {}
};

// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }

    constexpr Vec2 apply(const Vec2& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // this * other: apply `other` first, then this.
    constexpr AffineTransform concat(const AffineTransform& o) const {
        // Values stand in member order a, b, c, d, tx, ty, so reordering the fields would break
        // this. If this scales by 2 and the other moves by (3, 0), tx is 2 * 3 = 6: the move is
        // scaled too.
        return {a * o.a + c * o.b,         b * o.a + d * o.b,
                a * o.c + c * o.d,         b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx,  b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverted() const {
        float det = a * d - b * c;
        // A map that flattens the plane, such as a scale of zero, has no inverse; the caller gets
        // the identity, not an error.
        if (det == 0.0f) return identity();
        float inv = 1.0f / det;
        AffineTransform r;
        r.a = d * inv;
        r.b = -b * inv;
        r.c = -c * inv;
        r.d = a * inv;
        // The offset must pass through the inverted linear part. Scale 2 with tx 6 has det 4 and
        // gives a = 0.5 and tx = (0 - 2 * 6) / 4 = -3, so 10 maps back to 2.
        r.tx = (c * ty - d * tx) * inv;
        r.ty = (b * tx - a * ty) * inv;
        return r;
    }
};

}  // namespace engine
