#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Scene;
}

// A still scene that exercises every drawable: colour layers, sprites with rotation,
// non-uniform scale, flip, tint and opacity, an atlas label, a TrueType label, an armature
// half-way through a movement and a small layout. Pictures, the animation file and the
// layout come from the asset path "render/" (tests/fixtures/render).
engine::Scene* buildRenderTestScene(const engine::Size& visibleSize);
