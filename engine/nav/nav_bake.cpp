/*
 * Turns scene geometry into a navigation mesh by splitting the ground plane into a grid of cells,
 * baking it tile by tile and joining the results. The grid is planned once from the scene bounds,
 * and the tile layouts and the final Detour parameters are both derived from it, so they must keep
 * agreeing on origin and tile width. Bounds are computed once per triangle, then each tile picks
 * the triangles that reach it and is built from those alone. Bad settings, non-finite coordinates,
 * too many tiles or a failed tile end the bake with an error instead of a partial mesh.
 */
#include "engine/nav/nav_bake.h"

#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/internal/recast_tile.h"

namespace engine {

namespace {

using nav_internal::TileBlob;
using nav_internal::TileSpec;

// Smallest number of bits that can index `count` items: 1 gives 0, 5 gives 3, 256 gives 8.
int bitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// Shared plan of the bake. An untiled scene keeps tilesX and tilesY at 1, so the tile loops run
// once without a special case.
struct Grid {
  float bmin[3], bmax[3];
  int width = 0, height = 0;  // cells of the whole scene
  int tileCells = 0;          // 0: one tile without border
  int tilesX = 1, tilesY = 1;
};

Grid planGrid(const NavGeometry& geometry, const NavBakeSettings& s) {
  Grid g;
  Vec3 lo = geometry.boundsMin(), hi = geometry.boundsMax();
  // Headroom above the highest surface, so that its clearance is known.
  hi.y += s.agentHeight;
  g.bmin[0] = lo.x, g.bmin[1] = lo.y, g.bmin[2] = lo.z;
  g.bmax[0] = hi.x, g.bmax[1] = hi.y, g.bmax[2] = hi.z;
  rcCalcGridSize(g.bmin, g.bmax, s.cellSize, &g.width, &g.height);
  // An extent under half a cell rounds to zero cells; one cell is kept so that the grid is never
  // empty.
  g.width = std::max(g.width, 1);
  g.height = std::max(g.height, 1);
  g.tileCells = s.tileSize;
  if (g.tileCells == 0 && std::max(g.width, g.height) > NavBakeSettings::kMaxSoloCells)
    g.tileCells = NavBakeSettings::kAutoTileCells;
  // Rounds up so that a partly filled last tile still counts: 16385 cells in tiles of 256 need 65,
  // the last reaching past the scene's edge.
  if (g.tileCells > 0) {
    g.tilesX = (g.width + g.tileCells - 1) / g.tileCells;
    g.tilesY = (g.height + g.tileCells - 1) / g.tileCells;
  }
  return g;
}

TileSpec tileSpec(const Grid& g, const NavBakeSettings& s, int tx, int ty) {
  TileSpec layout;
  layout.tileX = tx;
  layout.tileY = ty;
  // The height range stays that of the whole scene for each tile; only x and z are narrowed below.
  for (int k = 0; k < 3; ++k) layout.bmin[k] = g.bmin[k], layout.bmax[k] = g.bmax[k];
  if (g.tileCells == 0) {
    layout.widthCells = g.width;
    layout.heightCells = g.height;
    return layout;
  }
  float size = static_cast<float>(g.tileCells) * s.cellSize;
  layout.bmin[0] = g.bmin[0] + static_cast<float>(tx) * size;
  layout.bmin[2] = g.bmin[2] + static_cast<float>(ty) * size;
  layout.bmax[0] = layout.bmin[0] + size;
  layout.bmax[2] = layout.bmin[2] + size;
  layout.widthCells = layout.heightCells = g.tileCells;
  // Room for the erosion and region passes to see across the tile's edge.
  layout.borderCells = static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3;
  return layout;
}

// Triangles whose bounds overlap the tile and its border on the ground plane.
std::vector<int> trianglesIn(const std::vector<float>& triBounds, const TileSpec& layout, float border) {
  std::vector<int> out;
  const float x0 = layout.bmin[0] - border, z0 = layout.bmin[2] - border;
  const float x1 = layout.bmax[0] + border, z1 = layout.bmax[2] + border;
  for (std::size_t t = 0; t * 4 < triBounds.size(); ++t) {
    const float* b = &triBounds[t * 4];  // min x, min z, max x, max z
    // Touching counts as overlapping, and a triangle near a tile edge is picked by several tiles.
    if (b[0] <= x1 && b[2] >= x0 && b[1] <= z1 && b[3] >= z0) out.push_back(static_cast<int>(t));
  }
  return out;
}

// Four floats per triangle, in index-list order, so that entry t * 4 belongs to triangle t. Height
// is left out, as tiles divide only the ground plane.
std::vector<float> triangleBounds(const NavGeometry& geometry) {
  const auto& v = geometry.vertices();
  const auto& idx = geometry.indices();
  std::vector<float> out;
  out.reserve(idx.size() / 3 * 4);
  for (std::size_t i = 0; i < idx.size(); i += 3) {
    float minX = v[idx[i] * 3], maxX = minX, minZ = v[idx[i] * 3 + 2], maxZ = minZ;
    for (std::size_t k = 1; k < 3; ++k) {
      minX = std::min(minX, v[idx[i + k] * 3]);
      maxX = std::max(maxX, v[idx[i + k] * 3]);
      minZ = std::min(minZ, v[idx[i + k] * 3 + 2]);
      maxZ = std::max(maxZ, v[idx[i + k] * 3 + 2]);
    }
    out.insert(out.end(), {minX, minZ, maxX, maxZ});
  }
  return out;
}

}  // namespace

Result<NavMesh> bakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings) {
  // Must come before the grid is planned, which divides by the cell size.
  if (std::string bad = settings.validate(); !bad.empty()) return fail("bad bake settings: " + bad);
  if (!geometry.allFinite()) return fail("the geometry has a coordinate that is not a finite number");
  const std::uint64_t inputHash = navBakeInputHash(geometry.hash(), settings);
  // An empty scene has no bounds to plan from; settings and hash are still recorded so that the
  // result can be matched to its input.
  if (geometry.empty()) {
    NavMesh nothing(std::make_unique<nav_internal::NavMeshData>());
    nothing.data().settings = settings;
    nothing.data().inputHash = inputHash;
    return nothing;
  }

  Grid grid = planGrid(geometry, settings);
  if (grid.tileCells == 0 && std::max(grid.width, grid.height) > NavBakeSettings::kMaxSoloCells)
    return fail("the scene is too wide for one tile");
  const int tileBits = bitsFor(grid.tilesX * grid.tilesY);
  // Detour's 32-bit polygon references leave 22 bits for the tile and the polygon within it.
  if (tileBits > 14)
    return fail("the scene needs " + std::to_string(grid.tilesX * grid.tilesY) +
                " tiles, more than 16384; bake with a larger cellSize or tileSize");

  const std::vector<float> triBounds = triangleBounds(geometry);
  std::vector<TileBlob> tiles;
  std::string error;
  for (int ty = 0; ty < grid.tilesY; ++ty) {
    for (int tx = 0; tx < grid.tilesX; ++tx) {
      TileSpec layout = tileSpec(grid, settings, tx, ty);
      // With the default radius 0.5 and cell size 0.3, the border is 2 + 3 = 5 cells, or 1.5
      // units.
      float border = static_cast<float>(layout.borderCells) * settings.cellSize;
      TileBlob blob;
      if (!nav_internal::buildTile(geometry, trianglesIn(triBounds, layout, border), settings, layout, &blob,
                                   &error))
        return fail(std::move(error));
      // Skipped tiles leave gaps in the grid, which is fine because each tile carries its own
      // coordinates.
      if (blob.size > 0) tiles.push_back(std::move(blob));
    }
  }

  dtNavMeshParams params{};
  for (int k = 0; k < 3; ++k) params.orig[k] = grid.bmin[k];
  // Tiles must be square, so a single tile takes the longer side: a 4667 x 67 grid gives 4667
  // cells.
  const int tileCells = grid.tileCells > 0 ? grid.tileCells : std::max(grid.width, grid.height);
  params.tileWidth = params.tileHeight = static_cast<float>(tileCells) * settings.cellSize;
  // The 22 bits are shared out: 65 tiles take 7, giving limits of 128 tiles and 32768 polygons in
  // each.
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  auto data = nav_internal::composeNavMesh(params, std::move(tiles), settings, inputHash, &error);
  if (!data) return fail(std::move(error));
  return NavMesh(std::move(data));
}

}  // namespace engine
