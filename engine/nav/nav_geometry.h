#pragma once
// The static world that a navigation mesh is baked from: a triangle soup in world space.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// Input geometry for `bakeNavMesh`. Colliders become closed boxes: box colliders exactly,
/// spheres and capsules as the boxes that enclose them (walkable tops are flat, which is what
/// an agent would stand on anyway). All values are world units; the order of addition is part
/// of the geometry's identity (`hash`).
class NavGeometry {
 public:
  /// An oriented box. `halfExtents` are along the box's own axes (negative values count as
  /// their magnitude); `rotation` turns those axes into the world.
  void addBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat::identity());
  /// The axis-aligned box around a sphere of `radius` (>= 0).
  void addSphere(Vec3 center, float radius);
  /// The box around a capsule of `radius` whose total length `height` (caps included, never
  /// less than 2 * radius) runs along its own axis `axis` (0 x, 1 y, 2 z), turned by `rotation`.
  void addCapsule(Vec3 center, float radius, float height, int axis, Quat rotation = Quat::identity());
  /// One triangle; its walkable side is the one that cross(b - a, c - a) points to.
  void addTriangle(Vec3 a, Vec3 b, Vec3 c);

  bool empty() const { return indices_.empty(); }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  int vertexCount() const { return static_cast<int>(vertices_.size() / 3); }
  /// x, y, z per vertex.
  const std::vector<float>& vertices() const { return vertices_; }
  /// Three vertex indices per triangle.
  const std::vector<int>& indices() const { return indices_; }

  /// Bounds of every vertex; zero vectors for empty geometry.
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;
  /// True when every coordinate is a finite number.
  bool allFinite() const;
  /// Identity of the geometry: the same additions in the same order give the same value.
  std::uint64_t hash() const;

 private:
  int addVertex(Vec3 v);
  std::vector<float> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
