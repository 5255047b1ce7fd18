#pragma once

#include <box2d/box2d.h>

// Tells whether b2PolygonShape::Set would take an outline whole: Debian's Box2D asserts (and
// so aborts) on degenerate polygons, so every outline from a file is checked here first.
class PolygonCheck {
public:
    // Far beyond any board (the screen is about 23 by 40 metres), small enough that no
    // product of two coordinates loses its sign to rounding.
    static constexpr float kMaxMetres = 1000.0f;

    // Null when Set(points, count) keeps every point apart and builds a hull with a real
    // area; otherwise why not, in a few words.
    static const char* fault(const b2Vec2* points, int count);
    // Whether a coordinate is finite and within kMaxMetres.
    static bool inRange(float metres);
};
