#include "engine/nav/internal/tile_check.h"

#include <DetourNavMesh.h>

#include <cstdint>
#include <cstring>

namespace engine::nav_internal {

namespace {

constexpr std::int64_t align4(std::int64_t n) {
  return (n + 3) & ~std::int64_t{3};
}

// Field layout of a tile, in the order dtNavMesh::addTile reads it.
std::int64_t expectedSize(const dtMeshHeader& h) {
  return align4(sizeof(dtMeshHeader)) + align4(std::int64_t{12} * h.vertCount) +
         align4(std::int64_t{sizeof(dtPoly)} * h.polyCount) +
         align4(std::int64_t{sizeof(dtLink)} * h.maxLinkCount) +
         align4(std::int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount) +
         align4(std::int64_t{12} * h.detailVertCount) + align4(std::int64_t{4} * h.detailTriCount) +
         align4(std::int64_t{sizeof(dtBVNode)} * h.bvNodeCount) +
         align4(std::int64_t{sizeof(dtOffMeshConnection)} * h.offMeshConCount);
}

template <class T>
const T* at(const unsigned char* data, std::int64_t offset) {
  return reinterpret_cast<const T*>(data + offset);
}

std::string checkPolys(const dtMeshHeader& h, const dtPoly* polys) {
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = polys[i];
    if (p.vertCount < 2 || p.vertCount > DT_VERTS_PER_POLYGON) return "polygon with a bad vertex count";
    bool offMesh = p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
    if (offMesh != (i >= h.offMeshBase)) return "polygon kinds out of order";
    if (!offMesh && p.vertCount < 3) return "polygon with a bad vertex count";
    for (int k = 0; k < p.vertCount; ++k) {
      if (p.verts[k] >= h.vertCount) return "polygon vertex out of range";
      unsigned short n = p.neis[k];
      if (n != 0 && !(n & DT_EXT_LINK) && n > h.polyCount) return "polygon neighbour out of range";
    }
  }
  return {};
}

std::string checkDetail(const dtMeshHeader& h, const dtPoly* polys, const dtPolyDetail* meshes,
                        const unsigned char* tris) {
  for (int i = 0; i < h.detailMeshCount; ++i) {
    const dtPolyDetail& d = meshes[i];
    if (std::int64_t{d.vertBase} + d.vertCount > h.detailVertCount) return "detail vertices out of range";
    if (std::int64_t{d.triBase} + d.triCount > h.detailTriCount) return "detail triangles out of range";
    const int limit = polys[i].vertCount + d.vertCount;
    for (unsigned t = 0; t < d.triCount; ++t)
      for (int k = 0; k < 3; ++k)
        if (tris[(d.triBase + t) * 4 + k] >= limit) return "detail triangle vertex out of range";
  }
  return {};
}

}  // namespace

std::string checkTileData(const unsigned char* data, int size, int maxPolys) {
  if (size < static_cast<int>(sizeof(dtMeshHeader))) return "tile shorter than its header";
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "tile of another format";
  if (h.polyCount < 0 || h.vertCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 ||
      h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0)
    return "tile with a negative count";
  if (h.polyCount > maxPolys) return "tile with more polygons than the mesh allows";
  if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount || h.polyCount - h.offMeshBase != h.offMeshConCount)
    return "tile with inconsistent off-mesh connections";
  if (h.detailMeshCount != 0 && h.detailMeshCount != h.offMeshBase)
    return "tile with a detail mesh per polygon missing";
  if (h.layer < 0) return "tile with a negative layer";
  if (expectedSize(h) != size) return "tile size does not match its counts";

  std::int64_t offset = align4(sizeof(dtMeshHeader)) + align4(std::int64_t{12} * h.vertCount);
  const auto* polys = at<dtPoly>(data, offset);
  offset += align4(std::int64_t{sizeof(dtPoly)} * h.polyCount) +
            align4(std::int64_t{sizeof(dtLink)} * h.maxLinkCount);
  const auto* details = at<dtPolyDetail>(data, offset);
  offset += align4(std::int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount) +
            align4(std::int64_t{12} * h.detailVertCount);
  const auto* detailTris = data + offset;
  offset += align4(std::int64_t{4} * h.detailTriCount);
  const auto* nodes = at<dtBVNode>(data, offset);
  offset += align4(std::int64_t{sizeof(dtBVNode)} * h.bvNodeCount);
  const auto* cons = at<dtOffMeshConnection>(data, offset);

  if (std::string e = checkPolys(h, polys); !e.empty()) return e;
  if (std::string e = checkDetail(h, polys, details, detailTris); !e.empty()) return e;
  for (int i = 0; i < h.bvNodeCount; ++i) {
    std::int64_t n = nodes[i].i;
    if (n >= h.polyCount || (n < 0 && -n > h.bvNodeCount - i)) return "bounding-volume node out of range";
  }
  for (int i = 0; i < h.offMeshConCount; ++i)
    if (cons[i].poly >= h.polyCount) return "off-mesh connection polygon out of range";
  return {};
}

}  // namespace engine::nav_internal
