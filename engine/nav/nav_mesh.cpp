/*
 * Answers point and path questions on a baked mesh through a Detour query object that sits beside
 * it in `NavMeshData`. `initQuery` has to run first, as it creates the query, sets the polygon
 * filter and gathers the bounds that widening searches rely on. Public methods copy `Vec3` values
 * into float arrays, snap them to polygons with `nearest` or `nearestAnywhere`, and hand the
 * resulting references to Detour. With no mesh there is no query, so lookups come back empty
 * instead of failing.
 */
#include "engine/nav/nav_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/internal/nav_mesh_data.h"

namespace engine {

namespace nav_internal {

bool NavMeshData::initQuery() {
  // Having no mesh counts as success: the query stays unset, which `nearest` and `nearestAnywhere`
  // test for.
  if (!mesh) return true;
  query.reset(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) return false;
  filter.setIncludeFlags(kWalkableFlag);
  filter.setExcludeFlags(0);
  bool first = true;
  const dtNavMesh& m = *mesh;
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* tile = m.getTile(i);
    if (!tile || !tile->header) continue;
    for (int k = 0; k < 3; ++k) {
      boundsMin[k] = first ? tile->header->bmin[k] : std::min(boundsMin[k], tile->header->bmin[k]);
      boundsMax[k] = first ? tile->header->bmax[k] : std::max(boundsMax[k], tile->header->bmax[k]);
    }
    first = false;
  }
  return true;
}

// Detour reports success even when the box touches no polygon and leaves the reference at 0, so
// both the status and `*ref` are tested. `out` is meaningful only when this returns true.
bool NavMeshData::nearest(const float* p, const float* halfExtents, dtPolyRef* ref, float* out) const {
  *ref = 0;
  if (!query) return false;
  return dtStatusSucceed(query->findNearestPoly(p, halfExtents, &filter, ref, out)) && *ref != 0;
}

bool NavMeshData::nearestAnywhere(const float* p, dtPolyRef* ref, float* out) const {
  *ref = 0;
  if (!query || !std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
  // Box half-extents that reach every tile from p: the search stops growing there.
  float reach = 0;
  // Takes the farthest distance on any axis from p to either side of the bounds, so a p far
  // outside the mesh still gets a box that covers it.
  for (int k = 0; k < 3; ++k)
    reach = std::max({reach, std::fabs(p[k] - boundsMin[k]), std::fabs(p[k] - boundsMax[k])});
  float ext[3] = {2, 4, 2};
  for (int round = 0; round < 24; ++round) {
    if (nearest(p, ext, ref, out)) return true;
    // z grows in step with x and needs no test of its own. With a reach of 100, x goes 2, 8, 32,
    // 128, and the search gives up after the round at 128.
    if (ext[0] > reach && ext[1] > reach) break;
    for (float& e : ext) e *= 4;
  }
  return false;
}

}  // namespace nav_internal

NavMesh::NavMesh() : data_(std::make_unique<nav_internal::NavMeshData>()) {}
NavMesh::NavMesh(std::unique_ptr<nav_internal::NavMeshData> data) : data_(std::move(data)) {}
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

bool NavMesh::empty() const {
  return polygonCount() == 0;
}

// `getMaxTiles` counts slots, and a slot without a header holds no tile.
int NavMesh::tileCount() const {
  if (!data_->mesh) return 0;
  const dtNavMesh& m = *data_->mesh;
  int n = 0;
  for (int i = 0; i < m.getMaxTiles(); ++i)
    if (m.getTile(i) && m.getTile(i)->header) ++n;
  return n;
}

int NavMesh::polygonCount() const {
  if (!data_->mesh) return 0;
  const dtNavMesh& m = *data_->mesh;
  int n = 0;
  for (int i = 0; i < m.getMaxTiles(); ++i)
    if (m.getTile(i) && m.getTile(i)->header) n += m.getTile(i)->header->polyCount;
  return n;
}

const NavBakeSettings& NavMesh::settings() const {
  return data_->settings;
}
std::uint64_t NavMesh::inputHash() const {
  return data_->inputHash;
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 point, Vec3 halfExtents) const {
  float p[3] = {point.x, point.y, point.z}, e[3] = {halfExtents.x, halfExtents.y, halfExtents.z}, out[3];
  dtPolyRef ref;
  if (!data_->nearest(p, e, &ref, out)) return std::nullopt;
  return Vec3{out[0], out[1], out[2]};
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 point) const {
  float p[3] = {point.x, point.y, point.z}, out[3];
  dtPolyRef ref;
  if (!data_->nearestAnywhere(p, &ref, out)) return std::nullopt;
  return Vec3{out[0], out[1], out[2]};
}

std::vector<Vec3> NavMesh::findPath(Vec3 from, Vec3 to, int maxPolygons) const {
  float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z}, pa[3], pb[3];
  dtPolyRef ra, rb;
  if (maxPolygons < 1 || !data_->nearestAnywhere(a, &ra, pa) || !data_->nearestAnywhere(b, &rb, pb))
    return {};
  std::vector<dtPolyRef> polys(static_cast<std::size_t>(maxPolygons));
  int count = 0;
  // Detour also reports success for a partial path, so the last polygon must be compared with `rb`
  // below.
  if (dtStatusFailed(
          data_->query->findPath(ra, rb, pa, pb, &data_->filter, polys.data(), &count, maxPolygons)) ||
      count == 0)
    return {};
  // A path that stops short of the goal polygon ends at the point of its last polygon nearest to it.
  if (polys[count - 1] != rb) {
    float reached[3];
    if (dtStatusSucceed(data_->query->closestPointOnPoly(polys[count - 1], pb, reached, nullptr)))
      std::copy(reached, reached + 3, pb);
  }
  // Three floats for each of `maxPolygons` + 2 corners, the limit passed to `findStraightPath`:
  // 1024 polygons give 3078 floats, or 1026 corners.
  std::vector<float> corners(static_cast<std::size_t>(maxPolygons) * 3 + 6);
  int cornerCount = 0;
  if (dtStatusFailed(data_->query->findStraightPath(pa, pb, polys.data(), count, corners.data(), nullptr,
                                                    nullptr, &cornerCount, maxPolygons + 2)))
    return {};
  std::vector<Vec3> out;
  for (int i = 0; i < cornerCount; ++i)
    out.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
  return out;
}

std::optional<float> NavMesh::pathLength(Vec3 from, Vec3 to) const {
  std::vector<Vec3> path = findPath(from, to);
  // No path gives none, while a path of a single corner gives a length of 0.
  if (path.empty()) return std::nullopt;
  float length = 0;
  for (std::size_t i = 1; i < path.size(); ++i) length += distance(path[i - 1], path[i]);
  return length;
}

}  // namespace engine
