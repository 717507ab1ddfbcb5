// Any bytes as a stored navigation mesh: the reader refuses them with a reason, or reads a mesh that
// Detour loaded without writing outside its link tables, that answers queries, that a crowd walks,
// and that writes back out as bytes of the same size which read again as the same mesh.
//
// Each input is also tried resealed (its last 8 bytes replaced by the checksum of the rest), as a
// crafted file would be; otherwise almost every mutation stops at the checksum.
//
// Detour itself is not built with the sanitizers, so what it does wrong inside a tile's memory is
// seen only through what it leaves behind (a changed tile header, a link outside the table), a
// crash or a hang.
#include <DetourNavMesh.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "engine/nav/internal/fnv.h"
#include "engine/nav/internal/nav_mesh_data.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_file.h"

namespace {

// Magic, version, byte-order mark, input hash, 13 bake settings, Detour's parameters, tile count.
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 8 + 13 * 4 + sizeof(dtNavMeshParams) + 4;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Every polygon's chain of links stays within its tile's table and leads to a polygon of the mesh.
void checkLinks(const dtNavMesh& m) {
  for (int t = 0; t < m.getMaxTiles(); ++t) {
    const dtMeshTile* tile = m.getTile(t);
    if (!tile || !tile->header) continue;
    const auto links = static_cast<unsigned>(tile->header->maxLinkCount);
    for (int i = 0; i < tile->header->polyCount; ++i) {
      unsigned steps = 0;
      for (unsigned k = tile->polys[i].firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
        check(k < links && ++steps <= links);
        const dtMeshTile* to = nullptr;
        const dtPoly* poly = nullptr;
        check(dtStatusSucceed(m.getTileAndPolyByRef(tile->links[k].ref, &to, &poly)));
      }
    }
  }
}

// Loading leaves each tile's header as the file had it (tiles are read in the file's order).
void checkHeaders(const dtNavMesh& m, std::span<const std::uint8_t> bytes) {
  std::size_t at = kHeaderSize;
  for (int t = 0; t < m.getMaxTiles(); ++t) {
    const dtMeshTile* tile = m.getTile(t);
    if (!tile || !tile->header) continue;
    std::uint32_t size = 0;
    check(at + sizeof size + sizeof(dtMeshHeader) <= bytes.size());
    std::memcpy(&size, bytes.data() + at, sizeof size);
    check(size == static_cast<std::uint32_t>(tile->dataSize));
    check(std::memcmp(bytes.data() + at + sizeof size, tile->header, sizeof(dtMeshHeader)) == 0);
    at += sizeof size + size;
  }
}

void query(const engine::NavMesh& mesh) {
  const engine::nav_internal::NavMeshData& d = mesh.data();
  engine::Vec3 lo{d.boundsMin[0], d.boundsMin[1], d.boundsMin[2]};
  engine::Vec3 hi{d.boundsMax[0], d.boundsMax[1], d.boundsMax[2]};
  engine::Vec3 mid{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
  engine::Vec3 away{hi.x + 50, hi.y, lo.z - 50};
  for (engine::Vec3 p : {lo, hi, mid, away}) {
    (void)mesh.nearestPoint(p);
    (void)mesh.nearestPoint(p, {2, 4, 2});
  }
  (void)mesh.findPath(lo, hi, 64);
  (void)mesh.findPath(away, mid);
  (void)mesh.pathLength(mid, lo);
}

// Two agents from opposite corners cross the mesh for a second, as enemies would after the load.
void walk(const std::shared_ptr<const engine::NavMesh>& mesh) {
  const engine::nav_internal::NavMeshData& d = mesh->data();
  engine::Vec3 lo{d.boundsMin[0], d.boundsMin[1], d.boundsMin[2]};
  engine::Vec3 hi{d.boundsMax[0], d.boundsMax[1], d.boundsMax[2]};
  engine::NavCrowd crowd(mesh, 4);
  engine::NavAgentId a = crowd.add(lo, {}), b = crowd.add(hi, {});
  crowd.setDestination(a, hi);
  crowd.setDestination(b, lo);
  for (int step = 0; step < 10; ++step) crowd.update(0.1f);
  (void)crowd.remainingDistance(a);
}

void tryRead(std::span<const std::uint8_t> bytes) {
  auto r = engine::deserializeNavMesh(bytes);
  if (!r) {
    check(!r.error().empty());
    return;
  }
  check(r.error().empty());
  const engine::NavMesh& mesh = *r;
  if (const dtNavMesh* m = mesh.data().mesh.get()) {
    checkLinks(*m);
    checkHeaders(*m, bytes);
  }
  check(mesh.empty() == (mesh.polygonCount() == 0));
  query(mesh);

  std::vector<std::uint8_t> out = engine::serializeNavMesh(mesh);
  check(out.size() == bytes.size());
  auto again = engine::deserializeNavMesh(out, mesh.inputHash());
  check(again.ok());
  check(again->tileCount() == mesh.tileCount());
  check(again->polygonCount() == mesh.polygonCount());
  check(again->settings().hash() == mesh.settings().hash());
  check(engine::serializeNavMesh(*again) == out);

  walk(std::make_shared<const engine::NavMesh>(std::move(*r)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  tryRead(bytes);
  if (size < 8) return 0;
  std::vector<std::uint8_t> sealed(data, data + size);
  engine::nav_internal::Fnv1a sum;
  sum.bytes(sealed.data(), size - 8);
  const std::uint64_t digest = sum.digest();
  if (std::memcmp(sealed.data() + size - 8, &digest, 8) == 0) return 0;  // already sealed: tried above
  std::memcpy(sealed.data() + size - 8, &digest, 8);
  tryRead(sealed);
  return 0;
}
