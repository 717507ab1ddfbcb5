#pragma once
// A ray: a start point and a unit direction, in world units.
#include "engine/core/math.h"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction;  ///< unit length (a zero direction meets nothing)

  Ray() = default;
  Ray(Vec3 from, Vec3 towards) : origin(from), direction(towards.normalized()) {}
  Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
