#pragma once
// One tile of the bake: voxelise the triangles, find the walkable surface, make Detour tile data.
#include <string>
#include <vector>

#include "engine/nav/internal/tile_blob.h"
#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_geometry.h"

namespace engine::nav_internal {

struct TileSpec {
  int tileX = 0, tileY = 0;
  float bmin[3], bmax[3];  // the tile's own area; the border is added around it
  int widthCells = 0, heightCells = 0;
  int borderCells = 0;  // 0 for a mesh of one tile, where nothing lies beyond the edge
};

/// Builds one tile from the triangles `triangles` (indices into the geometry's triangle list).
/// Returns false with `error` set when Recast fails; true with an empty blob when the tile
/// has nothing walkable.
bool buildTile(const NavGeometry& geometry, const std::vector<int>& triangles,
               const NavBakeSettings& settings, const TileSpec& layout, TileBlob* out, std::string* error);

}  // namespace engine::nav_internal
