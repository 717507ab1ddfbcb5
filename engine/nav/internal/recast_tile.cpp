/*
 * Turns one tile's triangles into a block of Detour tile data. The triangles are voxelised into a
 * heightfield, filtered and eroded to where an agent fits, split into regions, traced as contours
 * and made into polygons with a detail mesh, each stage reading the result of the one before.
 * makeConfig first converts the settings from world units to cells. A failing stage reports its
 * name and Recast's first error, while a tile that ends up with nothing to walk on succeeds with
 * an empty blob.
 */
#include "engine/nav/internal/recast_tile.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstdarg>

namespace engine::nav_internal {

namespace {

// Keeps Recast's first error message for the bake's report.
class BuildContext : public rcContext {
 public:
  // Passing true switches logging on; without it rcContext would not call doLog and firstError
  // would stay empty.
  BuildContext() : rcContext(true) {}
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<std::size_t>(len));
  }
};

// Recast's objects come from its own rcAlloc functions and must go back through the matching
// rcFree function, so each unique_ptr below needs a deleter instead of plain delete.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

rcConfig makeConfig(const NavBakeSettings& s, const TileSpec& layout) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the voxel agent is never smaller or more
  // agile than the real one. With 0.25 high cells, a height of 1.8 gives 8 cells (7.2 rounded up)
  // and a climb of 0.4 gives 1 (1.6 rounded down).
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight)));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
  cfg.maxSimplificationError = s.maxEdgeError;
  // Region sizes are given as the side of a square and Recast wants an area in cells: 8 becomes
  // 64.
  cfg.minRegionArea = s.minRegionSize * s.minRegionSize;
  cfg.mergeRegionArea = s.mergeRegionSize * s.mergeRegionSize;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  cfg.tileSize = layout.borderCells > 0 ? layout.widthCells : 0;
  cfg.borderSize = layout.borderCells;
  // The grid covers the tile plus the border on both sides: 64 cells with a border of 5 make 74.
  // The bounds below grow by the same amount in world units, and only in x and z, so grid and box
  // stay in step.
  cfg.width = layout.widthCells + 2 * layout.borderCells;
  cfg.height = layout.heightCells + 2 * layout.borderCells;
  for (int k = 0; k < 3; ++k) {
    cfg.bmin[k] = layout.bmin[k];
    cfg.bmax[k] = layout.bmax[k];
  }
  float border = static_cast<float>(layout.borderCells) * s.cellSize;
  cfg.bmin[0] -= border;
  cfg.bmin[2] -= border;
  cfg.bmax[0] += border;
  cfg.bmax[2] += border;
  return cfg;
}

// Returns false so that a stage can report and leave in one statement; the text reads "erosion
// failed", followed by Recast's message if there was one.
bool fail(BuildContext& ctx, const char* step, std::string* error) {
  *error = std::string(step) + " failed" + (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
  return false;
}

}  // namespace

bool buildTile(const NavGeometry& geometry, const std::vector<int>& triangles,
               const NavBakeSettings& settings, const TileSpec& layout, TileBlob* out, std::string* error) {
  *out = TileBlob{};
  if (triangles.empty()) return true;
  BuildContext ctx;
  rcConfig cfg = makeConfig(settings, layout);

  // Voxelise: each triangle's walkable flag comes from its slope.
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail(ctx, "heightfield", error);
  std::vector<int> tris;
  tris.reserve(triangles.size() * 3);
  const std::vector<int>& all = geometry.indices();
  // Each entry t names a triangle, whose corners are three indices in a row: t = 4 copies entries
  // 12 to 14.
  for (int t : triangles) tris.insert(tris.end(), all.begin() + t * 3, all.begin() + t * 3 + 3);
  const int nt = static_cast<int>(triangles.size());
  // Must start at 0, Recast's unwalkable area: the marking below sets only triangles that are flat
  // enough and leaves the others as they are.
  std::vector<unsigned char> areas(triangles.size(), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices().data(), geometry.vertexCount(),
                          tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, geometry.vertices().data(), geometry.vertexCount(), tris.data(),
                            areas.data(), nt, *solid, cfg.walkableClimb))
    return fail(ctx, "rasterisation", error);

  // Walkable surface: drop what an agent cannot stand on, then keep away from walls.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  // Has to come after the low obstacle filter, which can make spans walkable again and would undo
  // the ledges removed here.
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail(ctx, "compact heightfield", error);
  // The compact heightfield holds all that later stages need, so the solid one is freed early to
  // keep peak memory down.
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail(ctx, "erosion", error);

  // Regions, outlines, polygons.
  if (!rcBuildDistanceField(&ctx, *chf)) return fail(ctx, "distance field", error);
  // Grows regions from the distance field built just above. Border cells are kept out of the
  // walkable regions; they exist so that erosion and regions near the edge take the neighbouring
  // ground into account.
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail(ctx, "regions", error);
  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail(ctx, "contours", error);
  // No outlines means no walkable ground: success, with `out` still empty.
  if (cset->nconts == 0) return true;
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    return fail(ctx, "polygons", error);
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return fail(ctx, "detail mesh", error);
  if (pmesh->npolys == 0) return true;
  // Detour indexes a tile's vertices with 16 bits and refuses 0xffff or more; checking here gives
  // a message that says what to change.
  if (pmesh->nverts >= 0xffff) {
    *error = "a tile has more than 65534 vertices; bake with a smaller tileSize";
    return false;
  }

  // Recast puts the surface one cell height above the geometry it came from (the tops of the
  // solid spans); moving the mesh down by that cell puts agents' feet on the ground.
  for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= cfg.ch;

  // Detour tile: every polygon is plain walkable ground.
  for (int i = 0; i < pmesh->npolys; ++i) {
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
    pmesh->flags[i] = kWalkableFlag;
  }
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour takes these in world units, so the unrounded settings go in, not the cell counts from
  // cfg.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  params.tileX = layout.tileX;
  params.tileY = layout.tileY;
  for (int k = 0; k < 3; ++k) {
    // The polygon mesh's bounds no longer include the border, unlike those in cfg.
    params.bmin[k] = pmesh->bmin[k];
    params.bmax[k] = pmesh->bmax[k];
  }
  // Polygon vertices are stored as cell offsets from bmin, so lowering the bounds lowers them too.
  // Detail vertices are in world units and were moved by the same cell above; both shifts must
  // match or the two surfaces drift apart.
  params.bmin[1] -= cfg.ch;
  params.bmax[1] -= cfg.ch;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    *error = "Detour refused the polygons of tile " + std::to_string(layout.tileX) + "," +
             std::to_string(layout.tileY);
    return false;
  }
  // Detour allocated the block; the blob takes it over from here.
  out->bytes.reset(data);
  out->size = size;
  return true;
}

}  // namespace engine::nav_internal
