#pragma once
// A street like the game's levels: 1,400 units along x, 20 across z, ground top at y = 0,
// with obstacles (cars, bins, crates) scattered along it. Shared by tests and benchmarks.
#include "engine/nav/nav_geometry.h"

namespace engine::nav_test {

constexpr float kStreetLength = 1400.0f;
constexpr float kStreetWidth = 20.0f;

inline void addGround(NavGeometry& g, float length = kStreetLength, float width = kStreetWidth) {
  g.addBox({length * 0.5f, -0.5f, 0}, {length * 0.5f, 0.5f, width * 0.5f});
}

/// The street with `obstacles` boxes spread evenly along it, alternating sides, some turned.
inline NavGeometry street(int obstacles = 42) {
  NavGeometry g;
  addGround(g);
  for (int i = 0; i < obstacles; ++i) {
    float x = (static_cast<float>(i) + 0.5f) * kStreetLength / static_cast<float>(obstacles);
    float z = (i % 3 - 1) * 5.0f;
    Vec3 half{1.0f + static_cast<float>(i % 4) * 0.5f, 0.75f, 1.0f + static_cast<float>(i % 3) * 0.5f};
    g.addBox({x, half.y, z}, half, Quat::euler(0, static_cast<float>(i % 5) * 15.0f, 0));
  }
  return g;
}

}  // namespace engine::nav_test
