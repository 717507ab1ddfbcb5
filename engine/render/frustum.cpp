/*
 * Turns a view-projection matrix into six inward-facing planes and tests spheres and boxes against
 * them. A volume is rejected only when it lies wholly behind one plane.
 */
#include "engine/render/frustum.h"

#include <cmath>

namespace engine::render {

// Each plane is the fourth row of the matrix plus or minus one of the others (clip-space -w <= x <= w ...).
Frustum::Frustum(const Mat4& vp) {
  // The matrix is indexed column first, so a row takes one element from each column.
  auto row = [&](int r) { return std::array<float, 4>{vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]}; };
  const auto w = row(3);
  int k = 0;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) {
      const auto a = row(axis);
      Vec3 n{w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]};
      float d = w[3] + sign * a[3];
      float len = n.length();
      // Unit normals make the offsets true distances; a degenerate plane gets distance 1
      // everywhere and rejects nothing.
      planes_[k++] = len > 0 ? Plane{n / len, d / len} : Plane{{0, 0, 0}, 1};
    }
}

bool Frustum::mayContain(Vec3 centre, float radius) const {
  for (const Plane& p : planes_)
    if (dot(p.normal, centre) + p.offset < -radius) return false;
  return true;
}

bool Frustum::mayContainBox(Vec3 centre, const Vec3 (&halfAxes)[3]) const {
  for (const Plane& p : planes_) {
    // The box's half extent along the normal: half axes 1, 2 and 3 along x, y and z with normal
    // (0.6, 0.8, 0) reach 0.6 + 1.6 = 2.2.
    const float reach = std::abs(dot(p.normal, halfAxes[0])) + std::abs(dot(p.normal, halfAxes[1])) +
                        std::abs(dot(p.normal, halfAxes[2]));
    if (dot(p.normal, centre) + p.offset < -reach) return false;
  }
  return true;
}

}  // namespace engine::render
