#pragma once
// Structural check of Detour tile data read from a file. Detour trusts the counts and indices
// in a tile's header; a crafted or damaged tile would make it read out of bounds.
#include <string>

namespace engine::nav_internal {

/// Empty when the tile's sizes and indices are consistent, else the first inconsistency.
/// `maxPolys` is the mesh's polygon limit per tile.
std::string checkTileData(const unsigned char* data, int size, int maxPolys);

}  // namespace engine::nav_internal
