/*
 * Handles finished Detour tiles: copies raw tile bytes into a blob that owns them, and joins a set
 * of blobs into one NavMeshData with its mesh and query.
 */
#include "engine/nav/internal/tile_blob.h"

#include <cstring>

namespace engine::nav_internal {

TileBlob copyTileBlob(const unsigned char* data, int size) {
  TileBlob blob;
  // Allocated with dtAlloc because a mesh that takes the tile over frees it with Detour's own
  // allocator. If that fails, the blob comes back without bytes.
  blob.bytes.reset(static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM)));
  if (blob.bytes) {
    std::memcpy(blob.bytes.get(), data, static_cast<std::size_t>(size));
    blob.size = size;
  }
  return blob;
}

// Takes the blobs by value, since their bytes pass to the mesh. Blobs without bytes must be left
// out beforehand, because addTile reads a header from each.
std::unique_ptr<NavMeshData> composeNavMesh(const dtNavMeshParams& params, std::vector<TileBlob> tiles,
                                            const NavBakeSettings& settings, std::uint64_t inputHash,
                                            std::string* error) {
  auto data = std::make_unique<NavMeshData>();
  data->settings = settings;
  data->inputHash = inputHash;
  if (tiles.empty()) return data;  // nothing walkable: an empty mesh
  data->mesh.reset(dtAllocNavMesh());
  if (!data->mesh || dtStatusFailed(data->mesh->init(&params))) {
    *error = "the navigation mesh could not be set up (" + std::to_string(params.maxTiles) +
             " tiles of up to " + std::to_string(params.maxPolys) + " polygons)";
    return nullptr;
  }
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    TileBlob& t = tiles[i];
    // DT_TILE_FREE_DATA hands the bytes to the mesh only when addTile succeeds. Releasing earlier
    // would leak a refused tile; not releasing afterwards would free an accepted one twice.
    if (dtStatusFailed(data->mesh->addTile(t.bytes.get(), t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      *error = "tile " + std::to_string(i) + " was refused (bad data, or two tiles at one place)";
      return nullptr;
    }
    t.bytes.release();  // the mesh owns it now
  }
  // Runs after the last tile is in, because it also reads the bounds over every tile.
  if (!data->initQuery()) {
    *error = "the navigation query could not be set up";
    return nullptr;
  }
  return data;
}

}  // namespace engine::nav_internal
