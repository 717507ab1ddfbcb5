#pragma once
// Checks of the Detour parameters and tile data of a mesh read from a file. Detour trusts the
// counts, indices and neighbours a tile gives; a crafted or damaged tile would make it read or
// write out of bounds, or walk a ray across it for ever; bounds, tile sizes or an agent radius far
// from what a bake makes would have every search around the mesh visit millions of grid cells.
#include <DetourNavMesh.h>

#include <string>

#include "engine/nav/nav_bake_settings.h"

namespace engine::nav_internal {

/// Tiles a mesh read from a file may have (Detour's 32-bit polygon references leave 22 bits for the
/// tile and the polygon within it; a bake uses no more than 14 for the tile).
constexpr int kMaxTiles = 1 << 14;
/// Coordinates of a stored mesh stay within this distance of the origin: farther out, floats are a
/// unit apart and no scene could be baked there.
constexpr float kMaxCoordinate = 1e7f;
/// Narrowest tile a stored mesh may have. A search for the nearest polygon starts with a box
/// 4 units across and visits every cell of the tile grid under it.
constexpr float kMinTileWidth = 0.01f;
/// Widest agent, in tile widths, a stored mesh may be baked for. A crowd puts its agents down with
/// a search around them as wide as four times the bake's agent radius, which visits every cell of
/// the tile grid under it.
constexpr float kMaxAgentRadiusInTiles = 16;

/// Empty when the mesh parameters are sound for a mesh baked with `settings` (already valid): an
/// origin and square tiles of a size in the world, limits Detour can meet, an agent no wider than
/// the tiles allow. Otherwise why not.
std::string checkMeshParams(const dtNavMeshParams& p, const NavBakeSettings& settings);

/// Empty when the tile's sizes, indices, bounds and points are consistent with each other and with
/// the mesh it is for (whose parameters `checkMeshParams` passed) and the agent it was baked for,
/// else the first inconsistency.
std::string checkTileData(const unsigned char* data, int size, const dtNavMeshParams& mesh,
                          const NavBakeSettings& settings);

}  // namespace engine::nav_internal
