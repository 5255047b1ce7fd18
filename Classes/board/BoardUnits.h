#pragma once

// The one scale between Box2D's metres and the board's design points, and the design size
// every screen is laid out in.
namespace units {

inline constexpr float kPointsPerMetre = 32.0f;
// Exact: a power of two, so multiplying by it and dividing by kPointsPerMetre agree.
inline constexpr float kMetresPerPoint = 1.0f / kPointsPerMetre;
inline constexpr float kDesignWidth = 720.0f;
inline constexpr float kDesignHeight = 1280.0f;

}  // namespace units
