#pragma once
// Detour tile data in the memory Detour frees itself once a mesh owns it.
#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/nav/internal/nav_mesh_data.h"

namespace engine::nav_internal {

struct DetourFree {
  void operator()(unsigned char* p) const { dtFree(p); }
};

struct TileBlob {
  std::unique_ptr<unsigned char, DetourFree> bytes;
  int size = 0;
};

/// A copy of `size` bytes in Detour's memory.
TileBlob copyTileBlob(const unsigned char* data, int size);

/// A NavMeshData over the given tiles (which it takes); on failure `error` says why.
std::unique_ptr<NavMeshData> composeNavMesh(const dtNavMeshParams& params, std::vector<TileBlob> tiles,
                                            const NavBakeSettings& settings, std::uint64_t inputHash,
                                            std::string* error);

}  // namespace engine::nav_internal
