#pragma once
// What a NavMesh holds, for the navigation module's own sources.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>

#include "engine/nav/nav_bake_settings.h"

namespace engine::nav_internal {

struct DetourMeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct DetourQueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

/// Polygon flag of every baked polygon; queries include exactly these.
constexpr unsigned short kWalkableFlag = 1;
/// Search nodes of the shared query: enough for paths across a long street.
constexpr int kQueryNodes = 4096;

struct NavMeshData {
  NavBakeSettings settings;
  std::uint64_t inputHash = 0;
  std::unique_ptr<dtNavMesh, DetourMeshDeleter> mesh;  // null for an empty mesh
  std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> query;
  dtQueryFilter filter;

  float boundsMin[3] = {0, 0, 0};  // of every tile, filled by initQuery
  float boundsMax[3] = {0, 0, 0};

  /// Makes the query over `mesh` and reads the bounds; false when Detour refuses.
  bool initQuery();
  /// Nearest polygon and point within `p` +- `halfExtents`; false when there is none.
  bool nearest(const float* p, const float* halfExtents, dtPolyRef* ref, float* out) const;
  /// Nearest polygon and point in ever wider boxes around `p`, up to the whole mesh.
  bool nearestAnywhere(const float* p, dtPolyRef* ref, float* out) const;
};

}  // namespace engine::nav_internal
