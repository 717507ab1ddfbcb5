#include "engine/nav/internal/tile_check.h"

#include <DetourNavMesh.h>

#include <cmath>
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

// Bits of an index below `n`, as Detour counts them for its references.
int bitsFor(int n) {
  int bits = 0;
  while (bits < 31 && (1 << bits) < n) ++bits;
  return bits;
}

template <class T>
const T* at(const unsigned char* data, std::int64_t offset) {
  return reinterpret_cast<const T*>(data + offset);
}

struct Point {
  float x, y, z;
};

Point vertex(const unsigned char* verts, unsigned short i) {
  Point p;
  std::memcpy(&p, verts + std::size_t{i} * 12, sizeof p);
  return p;
}

// An edge a -> b to the neighbour tile on `side` runs along that side of the tile, as the bake's
// polygons wind (clockwise seen from above): down z on the +x side (0), up x on the +z side (2), up
// z on the -x side (4), down x on the -z side (6). The neighbour's edge then runs the other way.
bool alongSide(Point a, Point b, int side) {
  switch (side) {
    case 0:
      return a.x == b.x && b.z < a.z;
    case 2:
      return a.z == b.z && b.x > a.x;
    case 4:
      return a.x == b.x && b.z > a.z;
    case 6:
      return a.z == b.z && b.x < a.x;
    default:
      return false;
  }
}

// Detour links neighbours as the polygons name them and walks a ray across them trusting that the
// ray leaves each polygon by an edge the next one is entered by: two polygons that name each other
// over edges that are not one edge, run the same way, could pass a ray back and forth for ever.
std::string checkNeighbours(const dtMeshHeader& h, const dtPoly* polys, const unsigned char* verts) {
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = polys[i];
    for (int k = 0; k < p.vertCount; ++k) {
      const unsigned short n = p.neis[k];
      if (n == 0) continue;
      if (i >= h.offMeshBase) return "off-mesh connection with a neighbour";
      const unsigned short a = p.verts[k], b = p.verts[(k + 1) % p.vertCount];
      if (n & DT_EXT_LINK) {
        const int side = n & 0xff;
        if (n != (DT_EXT_LINK | side) || !alongSide(vertex(verts, a), vertex(verts, b), side))
          return "polygon edge to a neighbour tile that does not run along that side";
        continue;
      }
      const int j = n - 1;
      bool shared = false;
      if (j != i && j < h.offMeshBase) {
        const dtPoly& q = polys[j];
        for (int m = 0; m < q.vertCount && !shared; ++m)
          shared = q.verts[m] == b && q.verts[(m + 1) % q.vertCount] == a && q.neis[m] == i + 1;
      }
      if (!shared) return "polygon neighbours that do not share their edge";
    }
  }
  return {};
}

std::string checkPolys(const dtMeshHeader& h, const dtPoly* polys, const unsigned char* verts) {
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
  return checkNeighbours(h, polys, verts);
}

// Detour's nearest point on a polygon, when the point is not over it, is on one of the polygon's
// outline edges as its detail triangles mark them: each polygon needs triangles, and one of them
// an outline edge, or Detour has no edge to return a point on.
std::string checkDetail(const dtMeshHeader& h, const dtPoly* polys, const dtPolyDetail* meshes,
                        const unsigned char* tris) {
  constexpr int kAnyOutlineEdge =
      DT_DETAIL_EDGE_BOUNDARY | DT_DETAIL_EDGE_BOUNDARY << 2 | DT_DETAIL_EDGE_BOUNDARY << 4;
  for (int i = 0; i < h.detailMeshCount; ++i) {
    const dtPolyDetail& d = meshes[i];
    if (std::int64_t{d.vertBase} + d.vertCount > h.detailVertCount) return "detail vertices out of range";
    if (std::int64_t{d.triBase} + d.triCount > h.detailTriCount) return "detail triangles out of range";
    const int limit = polys[i].vertCount + d.vertCount;
    bool outline = false;
    for (unsigned t = 0; t < d.triCount; ++t) {
      const unsigned char* tri = &tris[(d.triBase + t) * 4];
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= limit) return "detail triangle vertex out of range";
      outline = outline || (tri[3] & kAnyOutlineEdge) != 0;
    }
    if (!outline) return "polygon whose detail mesh has no outline edge";
  }
  return {};
}

// How many tile widths tall a tile's bounds may be. A search for the nearest polygon that finds
// nothing widens until it spans the mesh's bounds, at a cost that grows with the square of that
// span in tiles, so bounds must not claim more than the tiles could hold.
constexpr double kMaxTileStoreys = 64;

// The tile's place in the mesh's grid, and its bounds within that place. A bake puts tiles at
// 0..n-1 along x and z, no more of them than the mesh's tile limit, with bounds that are the
// tile's cell of the grid (one tile covering the scene may reach half a grid cell past it). One
// tile's width of slack on each side leaves room for rounding.
std::string checkPlace(const dtMeshHeader& h, const dtNavMeshParams& mesh) {
  if (h.x < 0 || h.y < 0 || (std::int64_t{h.x} + 1) * (std::int64_t{h.y} + 1) > mesh.maxTiles)
    return "tile placed outside the mesh";
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(h.bmin[k]) || !std::isfinite(h.bmax[k]) || h.bmin[k] > h.bmax[k] ||
        std::fabs(h.bmin[k]) > kMaxCoordinate || std::fabs(h.bmax[k]) > kMaxCoordinate)
      return "tile bounds are not a box in the world";
  const double w = mesh.tileWidth;
  const double cellX = mesh.orig[0] + h.x * w, cellZ = mesh.orig[2] + h.y * w;
  if (h.bmin[0] < cellX - w || h.bmax[0] > cellX + 2 * w || h.bmin[2] < cellZ - w ||
      h.bmax[2] > cellZ + 2 * w)
    return "tile bounds outside its place in the mesh";
  if (double{h.bmax[1]} - h.bmin[1] > kMaxTileStoreys * w) return "tile bounds too tall for its width";
  if (!std::isfinite(h.bvQuantFactor) || h.bvQuantFactor <= 0) return "tile with a bad bounding-volume scale";
  return {};
}

// Points of the tile (vertices, detail vertices, off-mesh end points) lie in its bounds, give or
// take a tile's width. Detour's nearest-point search keeps the closest of the squared distances to
// them and has none to return when every one is NaN or overflows.
class PointCheck {
 public:
  PointCheck(const dtMeshHeader& h, double slack) {
    for (int k = 0; k < 3; ++k) lo_[k] = h.bmin[k] - slack, hi_[k] = h.bmax[k] + slack;
  }
  bool inside(const unsigned char* points, std::int64_t count) const {
    for (std::int64_t i = 0; i < count; ++i) {
      float p[3];
      std::memcpy(p, points + i * 12, sizeof p);
      for (int k = 0; k < 3; ++k)
        if (!(p[k] >= lo_[k] && p[k] <= hi_[k])) return false;  // NaN fails too
    }
    return true;
  }

 private:
  double lo_[3], hi_[3];
};

}  // namespace

std::string checkTileData(const unsigned char* data, int size, const dtNavMeshParams& mesh,
                          const NavBakeSettings& settings) {
  if (size < static_cast<int>(sizeof(dtMeshHeader))) return "tile shorter than its header";
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "tile of another format";
  if (h.polyCount < 0 || h.vertCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 ||
      h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0)
    return "tile with a negative count";
  if (h.polyCount > mesh.maxPolys) return "tile with more polygons than the mesh allows";
  // Detour threads its free list through the link table from its last entry: a tile must have one.
  if (h.maxLinkCount < 1) return "tile with no room for links";
  if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount || h.polyCount - h.offMeshBase != h.offMeshConCount)
    return "tile with inconsistent off-mesh connections";
  // Heights on a ground polygon come from its detail mesh, which Detour never checks is there.
  if (h.detailMeshCount != h.offMeshBase) return "tile with a detail mesh per polygon missing";
  if (h.layer < 0) return "tile with a negative layer";
  if (h.walkableRadius != settings.agentRadius || h.walkableHeight != settings.agentHeight ||
      h.walkableClimb != settings.agentMaxClimb)
    return "tile baked for another agent than the settings say";
  if (std::string e = checkPlace(h, mesh); !e.empty()) return e;
  if (expectedSize(h) != size) return "tile size does not match its counts";

  std::int64_t offset = align4(sizeof(dtMeshHeader));
  const unsigned char* verts = data + offset;
  offset += align4(std::int64_t{12} * h.vertCount);
  const auto* polys = at<dtPoly>(data, offset);
  offset += align4(std::int64_t{sizeof(dtPoly)} * h.polyCount) +
            align4(std::int64_t{sizeof(dtLink)} * h.maxLinkCount);
  const auto* details = at<dtPolyDetail>(data, offset);
  offset += align4(std::int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount);
  const unsigned char* detailVerts = data + offset;
  offset += align4(std::int64_t{12} * h.detailVertCount);
  const auto* detailTris = data + offset;
  offset += align4(std::int64_t{4} * h.detailTriCount);
  const auto* nodes = at<dtBVNode>(data, offset);
  offset += align4(std::int64_t{sizeof(dtBVNode)} * h.bvNodeCount);
  const auto* cons = at<dtOffMeshConnection>(data, offset);

  const PointCheck points(h, mesh.tileWidth);
  if (!points.inside(verts, h.vertCount) || !points.inside(detailVerts, h.detailVertCount))
    return "vertex outside its tile";
  if (std::string e = checkPolys(h, polys, verts); !e.empty()) return e;
  if (std::string e = checkDetail(h, polys, details, detailTris); !e.empty()) return e;
  for (int i = 0; i < h.bvNodeCount; ++i) {
    std::int64_t n = nodes[i].i;
    if (n >= h.polyCount || (n < 0 && -n > h.bvNodeCount - i)) return "bounding-volume node out of range";
  }
  for (int i = 0; i < h.offMeshConCount; ++i) {
    if (cons[i].poly >= h.polyCount) return "off-mesh connection polygon out of range";
    const auto* ends = reinterpret_cast<const unsigned char*>(cons[i].pos);
    if (!points.inside(ends, 2) || !std::isfinite(cons[i].rad) || cons[i].rad < 0 ||
        cons[i].rad > mesh.tileWidth)
      return "off-mesh connection outside its tile";
  }
  return {};
}

std::string checkMeshParams(const dtNavMeshParams& p, const NavBakeSettings& settings) {
  for (float v : {p.orig[0], p.orig[1], p.orig[2], p.tileWidth, p.tileHeight})
    if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return "mesh parameters out of the world";
  if (p.tileWidth < kMinTileWidth || p.tileHeight < kMinTileWidth) return "mesh tiles too small";
  if (p.tileWidth != p.tileHeight) return "mesh tiles are not square";
  if (p.maxTiles < 1 || p.maxTiles > kMaxTiles || p.maxPolys < 1 || p.maxPolys > (1 << 22))
    return "mesh limits out of range";
  // Detour's 32-bit polygon references hold the tile, the polygon and a salt of at least 10 bits.
  // It works out the salt's bits unsigned, so limits that need more than 22 bits pass its own
  // check and give references that name other tiles, or tiles past the end of its table.
  if (bitsFor(p.maxTiles) + bitsFor(p.maxPolys) > 22) return "mesh limits too large for Detour's references";
  if (settings.agentRadius > kMaxAgentRadiusInTiles * p.tileWidth)
    return "agent too wide for the mesh's tiles";
  return {};
}

}  // namespace engine::nav_internal
