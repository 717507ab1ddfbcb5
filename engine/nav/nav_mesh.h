#pragma once
// A baked navigation mesh and the queries the game makes on it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_bake_settings.h"

namespace engine {

namespace nav_internal {
struct NavMeshData;
}

/// The walkable surface of a scene, made by `bakeNavMesh` or read by `loadNavMesh`. Move-only.
/// Crowds share it through a `std::shared_ptr`, so it lives as long as the last crowd on it.
/// Queries are not thread-safe (the game runs on one thread).
class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;

  /// True when there is no walkable polygon at all.
  bool empty() const;
  int tileCount() const;
  int polygonCount() const;
  /// The settings it was baked with.
  const NavBakeSettings& settings() const;
  /// `navBakeInputHash` of the geometry and settings it was baked from.
  std::uint64_t inputHash() const;

  /// The nearest point of the mesh to `point` within the box `point` +- `halfExtents`
  /// (world units), or none when the box touches no polygon.
  std::optional<Vec3> nearestPoint(Vec3 point, Vec3 halfExtents) const;
  /// The nearest point of the mesh, searching ever wider boxes (up to the whole mesh) until one
  /// touches it; none only for an empty mesh.
  std::optional<Vec3> nearestPoint(Vec3 point) const;
  /// The corner points of the shortest path over the mesh between the points nearest to `from`
  /// and `to` (both ends included); empty when either end is off the mesh or no path joins them.
  /// A path that would cross more than `maxPolygons` polygons ends at the closest point it reaches.
  std::vector<Vec3> findPath(Vec3 from, Vec3 to, int maxPolygons = 1024) const;
  /// Length of `findPath` from `from` to `to`; none when there is no path.
  std::optional<float> pathLength(Vec3 from, Vec3 to) const;

  /// For the bake, the file format and the crowd only.
  explicit NavMesh(std::unique_ptr<nav_internal::NavMeshData> data);
  nav_internal::NavMeshData& data() const { return *data_; }

 private:
  std::unique_ptr<nav_internal::NavMeshData> data_;
};

}  // namespace engine
