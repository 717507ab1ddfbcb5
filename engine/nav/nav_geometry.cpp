#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/internal/fnv.h"

namespace engine {

namespace {
// Corner i of a unit box has x from bit 0, y from bit 1, z from bit 2 (clear = negative side).
Vec3 cornerSign(int i) {
  return {(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
}

// Each face as a quad of corner indices, walked around its rim.
constexpr int kFaces[6][4] = {
    {0, 2, 6, 4}, {1, 5, 7, 3},  // -x, +x
    {0, 4, 5, 1}, {2, 3, 7, 6},  // -y, +y
    {0, 1, 3, 2}, {4, 6, 7, 5},  // -z, +z
};
}  // namespace

int NavGeometry::addVertex(Vec3 v) {
  vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  return vertexCount() - 1;
}

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
  int ia = addVertex(a), ib = addVertex(b), ic = addVertex(c);
  indices_.insert(indices_.end(), {ia, ib, ic});
}

void NavGeometry::addBox(Vec3 center, Vec3 halfExtents, Quat rotation) {
  Vec3 h{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  Quat r = rotation.normalized();
  int first = vertexCount();
  for (int i = 0; i < 8; ++i) addVertex(center + r * scale(cornerSign(i), h));
  for (const auto& face : kFaces) {
    // Wind each face so that its normal points out of the box: the walkable test of the bake
    // reads the upward side of a triangle from its winding.
    Vec3 outward = r * (cornerSign(face[0]) + cornerSign(face[2]));
    Vec3 p0 = center + r * scale(cornerSign(face[0]), h);
    Vec3 p1 = center + r * scale(cornerSign(face[1]), h);
    Vec3 p2 = center + r * scale(cornerSign(face[2]), h);
    bool flip = dot(cross(p1 - p0, p2 - p0), outward) < 0;
    int q[4] = {first + face[0], first + face[1], first + face[2], first + face[3]};
    if (flip) std::swap(q[1], q[3]);
    indices_.insert(indices_.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
  }
}

void NavGeometry::addSphere(Vec3 center, float radius) {
  float r = std::fabs(radius);
  addBox(center, {r, r, r});
}

void NavGeometry::addCapsule(Vec3 center, float radius, float height, int axis, Quat rotation) {
  float r = std::fabs(radius);
  float halfLength = std::max(std::fabs(height) * 0.5f, r);
  Vec3 h{r, r, r};
  if (axis == 0)
    h.x = halfLength;
  else if (axis == 2)
    h.z = halfLength;
  else
    h.y = halfLength;
  addBox(center, h, rotation);
}

Vec3 NavGeometry::boundsMin() const {
  if (vertices_.empty()) return {};
  Vec3 m{vertices_[0], vertices_[1], vertices_[2]};
  for (std::size_t i = 3; i < vertices_.size(); i += 3)
    m = {std::min(m.x, vertices_[i]), std::min(m.y, vertices_[i + 1]), std::min(m.z, vertices_[i + 2])};
  return m;
}

Vec3 NavGeometry::boundsMax() const {
  if (vertices_.empty()) return {};
  Vec3 m{vertices_[0], vertices_[1], vertices_[2]};
  for (std::size_t i = 3; i < vertices_.size(); i += 3)
    m = {std::max(m.x, vertices_[i]), std::max(m.y, vertices_[i + 1]), std::max(m.z, vertices_[i + 2])};
  return m;
}

bool NavGeometry::allFinite() const {
  return std::all_of(vertices_.begin(), vertices_.end(), [](float v) { return std::isfinite(v); });
}

std::uint64_t NavGeometry::hash() const {
  nav_internal::Fnv1a h;
  h.value(std::uint64_t{vertices_.size()});  // the same on 32- and 64-bit builds (the web)
  h.bytes(vertices_.data(), vertices_.size() * sizeof(float));
  h.value(std::uint64_t{indices_.size()});
  h.bytes(indices_.data(), indices_.size() * sizeof(int));
  return h.digest();
}

}  // namespace engine
