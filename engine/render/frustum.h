#pragma once
// What the camera can see: the six planes of a view-projection's frustum.
#include <array>

#include "engine/core/math.h"

namespace engine::render {

class Frustum {
 public:
  /// From a matrix that takes world points to clip space with depth in [-w, w].
  explicit Frustum(const Mat4& viewProjection);
  /// Whether any part of the sphere may be in view (spheres near a corner may pass though outside).
  bool mayContain(Vec3 centre, float radius) const;
  /// Whether any part of the box around `centre` with these three half axes may be in view.
  bool mayContainBox(Vec3 centre, const Vec3 (&halfAxes)[3]) const;

 private:
  struct Plane {
    Vec3 normal;
    float offset;
  };
  std::array<Plane, 6> planes_;
};

}  // namespace engine::render
