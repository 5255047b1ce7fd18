#pragma once

#include <box2d/box2d.h>

// One recorded contact pair, in Box2D's fixture order. Valid only while both fixtures live;
// the lists holding it are drained in the frame that filled them.
struct Contact {
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;

    bool operator==(const Contact&) const = default;
};
