#include "engine/nav/nav_mesh_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/nav/internal/fnv.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/tests/street_fixture.h"

namespace engine {
namespace {

class NavMeshFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    NavGeometry g;
    nav_test::addGround(g, 60, 20);
    g.addBox({20, 1, 0}, {2, 1, 3});
    g.addBox({40, 0.75f, 4}, {1, 0.75f, 1}, Quat::euler(0, 30, 0));
    geometryHash_ = g.hash();
    NavBakeSettings s;
    s.tileSize = 64;  // several tiles, so that the format carries more than one
    auto r = bakeNavMesh(g, s);
    ASSERT_TRUE(r) << r.error();
    mesh_ = new NavMesh(std::move(*r));
  }
  static void TearDownTestSuite() { delete mesh_; }

  static std::vector<std::uint8_t> bytes() { return serializeNavMesh(*mesh_); }
  static std::uint64_t hash() { return mesh_->inputHash(); }
  // Rewrites the checksum after a deliberate edit, as a crafted file would.
  static void reseal(std::vector<std::uint8_t>& b) {
    nav_internal::Fnv1a sum;
    sum.bytes(b.data(), b.size() - 8);
    std::uint64_t d = sum.digest();
    std::memcpy(b.data() + b.size() - 8, &d, 8);
  }

  static inline NavMesh* mesh_ = nullptr;
  static inline std::uint64_t geometryHash_ = 0;
};

TEST_F(NavMeshFile, RoundTripKeepsTheMeshAndItsIdentity) {
  ASSERT_GT(mesh_->tileCount(), 1);
  std::vector<std::uint8_t> b = bytes();
  auto r = deserializeNavMesh(b, hash());
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->inputHash(), hash());
  EXPECT_EQ(r->tileCount(), mesh_->tileCount());
  EXPECT_EQ(r->polygonCount(), mesh_->polygonCount());
  EXPECT_EQ(r->settings().hash(), mesh_->settings().hash());
  EXPECT_EQ(serializeNavMesh(*r), b);
  EXPECT_EQ(r->pathLength({2, 0, 0}, {58, 0, 0}), mesh_->pathLength({2, 0, 0}, {58, 0, 0}));
  // Without an expected hash it loads whatever it was made from.
  EXPECT_TRUE(deserializeNavMesh(b));
}

TEST_F(NavMeshFile, EmptyMeshRoundTrips) {
  auto r = bakeNavMesh(NavGeometry{}, {});
  ASSERT_TRUE(r);
  auto back = deserializeNavMesh(serializeNavMesh(*r), r->inputHash());
  ASSERT_TRUE(back) << back.error();
  EXPECT_TRUE(back->empty());
}

TEST_F(NavMeshFile, RefusesOtherInputFormatsAndVersions) {
  std::vector<std::uint8_t> b = bytes();
  auto stale = deserializeNavMesh(b, hash() + 1);
  EXPECT_FALSE(stale);
  EXPECT_NE(stale.error().find("out of date"), std::string::npos) << stale.error();

  auto other = b;
  other[0] = 'X';
  EXPECT_EQ(deserializeNavMesh(other).error(), "not a navigation mesh file");

  auto newer = b;
  newer[8] = 2;  // version, first byte
  reseal(newer);
  EXPECT_EQ(deserializeNavMesh(newer).error(), "format version 2, this build reads version 1");

  EXPECT_EQ(deserializeNavMesh(std::vector<std::uint8_t>{}).error(), "not a navigation mesh file");
}

// Any damage is caught before Detour sees the data: flipped bits anywhere, and every truncation.
TEST_F(NavMeshFile, RefusesDamagedAndTruncatedBytes) {
  const std::vector<std::uint8_t> b = bytes();
  for (std::size_t i = 0; i < b.size(); i += 7) {
    auto bad = b;
    bad[i] ^= 0x10;
    EXPECT_FALSE(deserializeNavMesh(bad)) << "flip at " << i;
  }
  for (std::size_t n = 0; n < b.size(); n += 13)
    EXPECT_FALSE(deserializeNavMesh(std::span(b).first(n))) << "cut at " << n;
  auto longer = b;
  longer.push_back(0);
  EXPECT_FALSE(deserializeNavMesh(longer));
}

// A well-sealed file whose tile lies about its contents is refused too, not handed to Detour.
TEST_F(NavMeshFile, RefusesInconsistentTilesEvenWithAValidChecksum) {
  const std::vector<std::uint8_t> b = bytes();
  // Header: magic 8, version 4, mark 4, hash 8, settings 52, params 28, count 4; then tile size 4.
  const std::size_t tile = 8 + 4 + 4 + 8 + 52 + 28 + 4 + 4;
  struct Edit {
    std::size_t offset;  // within the tile's Detour header
    std::int32_t value;
    const char* reason;
  };
  const Edit edits[] = {
      {24, 1 << 23, "tile with more polygons than the mesh allows"},  // polyCount
      {28, 5, "tile size does not match its counts"},                 // vertCount
      {48, -1, "tile with a negative count"},                         // bvNodeCount
  };
  for (const Edit& e : edits) {
    auto bad = b;
    std::memcpy(bad.data() + tile + e.offset, &e.value, 4);
    reseal(bad);
    auto r = deserializeNavMesh(bad);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error(), std::string("tile 0: ") + e.reason);
  }
  // A polygon whose vertex index points past the tile's vertices.
  auto bad = b;
  std::int32_t vertCount;
  std::memcpy(&vertCount, bad.data() + tile + 28, 4);
  std::size_t polys = tile + 100 + ((12 * vertCount + 3) & ~3);  // dtMeshHeader is 100 bytes
  std::uint16_t big = 60000;
  std::memcpy(bad.data() + polys + 4, &big, 2);  // first vertex of the first polygon
  reseal(bad);
  EXPECT_EQ(deserializeNavMesh(bad).error(), "tile 0: polygon vertex out of range");
}

// Tiles whose sizes match their counts but which Detour would still misuse: one without a link
// table (Detour writes the end of its free list in front of the table, then links past it), ground
// polygons without detail meshes (height queries read past the tile), and bounds away from the tile's
// place in the mesh (a search that finds nothing would sweep billions of empty grid cells).
TEST_F(NavMeshFile, RefusesTilesDetourWouldMisuse) {
  const std::vector<std::uint8_t> b = bytes();
  const std::size_t tile = 8 + 4 + 4 + 8 + 52 + 28 + 4 + 4;  // as above
  auto field = [&](std::size_t offset) {
    std::int32_t v;
    std::memcpy(&v, b.data() + tile + offset, 4);
    return v;
  };
  auto align4 = [](std::size_t n) { return (n + 3) & ~std::size_t{3}; };
  const std::size_t polyCount = field(24), vertCount = field(28), linkCount = field(32);
  const std::size_t links = tile + 100 + align4(12 * vertCount) + 32 * polyCount;
  const std::size_t details = links + 12 * linkCount;
  ASSERT_GT(linkCount, 0u);
  // The tile without the section at `at` of `size` bytes, its count at `countOffset` set to 0.
  auto without = [&](std::size_t countOffset, std::size_t at, std::size_t size) {
    auto bad = b;
    bad.erase(bad.begin() + static_cast<std::ptrdiff_t>(at),
              bad.begin() + static_cast<std::ptrdiff_t>(at + size));
    std::int32_t zero = 0;
    std::memcpy(bad.data() + tile + countOffset, &zero, 4);
    std::uint32_t tileSize;
    std::memcpy(&tileSize, bad.data() + tile - 4, 4);
    tileSize -= static_cast<std::uint32_t>(size);
    std::memcpy(bad.data() + tile - 4, &tileSize, 4);
    reseal(bad);
    return deserializeNavMesh(bad);
  };
  auto noLinks = without(32, links, 12 * linkCount);
  EXPECT_FALSE(noLinks);
  EXPECT_EQ(noLinks.error(), "tile 0: tile with no room for links");
  auto noDetail = without(36, details, 12 * polyCount);
  EXPECT_FALSE(noDetail);
  EXPECT_EQ(noDetail.error(), "tile 0: tile with a detail mesh per polygon missing");

  struct Edit {
    std::size_t offset;  // within the tile's Detour header
    float value;
    const char* reason;
  };
  const Edit edits[] = {
      {92, 1e7f, "tile bounds outside its place in the mesh"},        // bmax z
      {72, -1e7f, "tile bounds outside its place in the mesh"},       // bmin x
      {88, 1e5f, "tile bounds too tall for its width"},               // bmax y
      {76, std::nanf(""), "tile bounds are not a box in the world"},  // bmin y
      {96, std::numeric_limits<float>::infinity(), "tile with a bad bounding-volume scale"},
  };
  for (const Edit& e : edits) {
    auto bad = b;
    std::memcpy(bad.data() + tile + e.offset, &e.value, 4);
    reseal(bad);
    auto r = deserializeNavMesh(bad);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error(), std::string("tile 0: ") + e.reason);
  }
  auto far = b;
  std::int32_t x = 1 << 20;
  std::memcpy(far.data() + tile + 8, &x, 4);  // the tile's column in the grid
  reseal(far);
  EXPECT_EQ(deserializeNavMesh(far).error(), "tile 0: tile placed outside the mesh");

  // Points Detour measures squared distances to: one that is NaN, or so far off that the square
  // overflows, leaves its nearest-point search with no edge and it reads through a null pointer.
  for (float v : {std::nanf(""), 1e30f}) {
    auto bad = b;
    std::memcpy(bad.data() + tile + 100 + 8, &v, 4);  // z of the first vertex
    reseal(bad);
    EXPECT_EQ(deserializeNavMesh(bad).error(), "tile 0: vertex outside its tile");
  }
  // Likewise a polygon none of whose detail triangles marks an edge of its outline.
  {
    auto bad = b;
    const std::size_t detailVertCount = field(40);
    const std::size_t tris = details + 12 * polyCount + align4(12 * detailVertCount);
    std::uint32_t triBase;
    std::memcpy(&triBase, bad.data() + details + 4, 4);
    const std::uint8_t triCount = bad[details + 9];
    ASSERT_GT(triCount, 0);
    for (std::size_t t = 0; t < triCount; ++t) bad[tris + (triBase + t) * 4 + 3] = 0;
    reseal(bad);
    EXPECT_EQ(deserializeNavMesh(bad).error(), "tile 0: polygon whose detail mesh has no outline edge");
  }

  // Neighbours that do not border each other as they say: a ray walked across them may be passed
  // back and forth between two polygons for ever (a crowd's path smoothing hung on such a file).
  const std::size_t polys = tile + 100 + align4(12 * vertCount);
  auto u16 = [](const std::vector<std::uint8_t>& v, std::size_t at) {
    std::uint16_t u;
    std::memcpy(&u, v.data() + at, 2);
    return u;
  };
  std::size_t inner = 0, outer = 0;  // offsets of a vertex index before an edge of each kind
  std::uint16_t outerSide = 0;
  for (std::size_t i = 0; i < polyCount; ++i) {
    const std::size_t poly = polys + 32 * i;
    for (std::size_t k = 0; k < b[poly + 30]; ++k) {
      const std::uint16_t n = u16(b, poly + 16 + 2 * k);
      if (n != 0 && !(n & 0x8000) && !inner) inner = poly + 4 + 2 * k;
      if ((n & 0x8000) && !outer) outer = poly + 16 + 2 * k, outerSide = n & 0xff;
    }
  }
  ASSERT_TRUE(inner && outer);
  {
    auto bad = b;
    std::uint16_t v = static_cast<std::uint16_t>((u16(b, inner) + 1) % vertCount);
    std::memcpy(bad.data() + inner, &v, 2);
    reseal(bad);
    EXPECT_EQ(deserializeNavMesh(bad).error(), "tile 0: polygon neighbours that do not share their edge");
  }
  {
    auto bad = b;
    std::uint16_t n = static_cast<std::uint16_t>(0x8000 | ((outerSide + 4) % 8));  // the opposite side
    std::memcpy(bad.data() + outer, &n, 2);
    reseal(bad);
    EXPECT_EQ(deserializeNavMesh(bad).error(),
              "tile 0: polygon edge to a neighbour tile that does not run along that side");
  }
}

// Detour's parameters of the whole mesh: tiles so narrow that the first search around a point would
// visit billions of grid cells, tiles that are not square (the bake's never are), and an origin
// beyond where floats can place anything.
TEST_F(NavMeshFile, RefusesMeshParametersOutOfTheWorld) {
  const std::vector<std::uint8_t> b = bytes();
  const std::size_t params = 8 + 4 + 4 + 8 + 52;  // origin, then tile width and height
  auto edited = [&](std::size_t offset, std::initializer_list<float> values) {
    auto bad = b;
    std::size_t at = params + offset;
    for (float v : values) std::memcpy(bad.data() + at, &v, 4), at += 4;
    reseal(bad);
    return deserializeNavMesh(bad).error();
  };
  EXPECT_EQ(edited(12, {1e-4f, 1e-4f}), "mesh tiles too small");
  EXPECT_EQ(edited(16, {1e3f}), "mesh tiles are not square");
  EXPECT_EQ(edited(0, {1e8f}), "mesh parameters out of the world");

  // Tile and polygon limits each within range, together more than a reference holds.
  auto bad = b;
  const std::int32_t limits[2] = {8196, 1 << 20};
  std::memcpy(bad.data() + params + 20, limits, sizeof limits);
  reseal(bad);
  EXPECT_EQ(deserializeNavMesh(bad).error(), "mesh limits too large for Detour's references");

  // The bake's agent radius sizes the search a crowd puts its agents down with, which visits every
  // cell of the tile grid under it: for an agent a thousand tiles wide, some 64 million of them.
  // The tiles must have been baked for the same agent.
  const std::size_t settings = 8 + 4 + 4 + 8;  // cell size, cell height, agent radius...
  const float tileWidth = mesh_->settings().cellSize * 64;
  auto wide = b;
  const float radius = tileWidth * 1000;
  std::memcpy(wide.data() + settings + 8, &radius, 4);
  reseal(wide);
  EXPECT_EQ(deserializeNavMesh(wide).error(), "agent too wide for the mesh's tiles");
  auto other = b;
  const float slightlyWider = mesh_->settings().agentRadius * 1.5f;
  std::memcpy(other.data() + settings + 8, &slightlyWider, 4);
  reseal(other);
  EXPECT_EQ(deserializeNavMesh(other).error(), "tile 0: tile baked for another agent than the settings say");
}

// One tile covering a scene whose size is no whole number of cells reaches a little past its grid
// cell; such meshes still read back.
TEST_F(NavMeshFile, OneTileMeshOfAnOddSizeReadsBack) {
  NavGeometry g;
  nav_test::addGround(g, 31.43f, 9.87f);
  g.addBox({12, 1, 0}, {1.5f, 1, 1.5f});
  auto r = bakeNavMesh(g, {});
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->tileCount(), 1);
  auto back = deserializeNavMesh(serializeNavMesh(*r), r->inputHash());
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->polygonCount(), r->polygonCount());
}

TEST_F(NavMeshFile, SavesAndLoadsFilesNamingThemInErrors) {
  auto dir = std::filesystem::temp_directory_path() / ("shamble_nav_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / "Street.navmesh";
  std::string error;
  EXPECT_TRUE(saveNavMesh(*mesh_, path, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
  auto r = loadNavMesh(path, hash());
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->polygonCount(), mesh_->polygonCount());

  auto missing = loadNavMesh(dir / "Nowhere.navmesh");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().find("Nowhere.navmesh"), std::string::npos);
  auto stale = loadNavMesh(path, hash() ^ 1);
  EXPECT_EQ(stale.error().rfind(path.string() + ": out of date", 0), 0u) << stale.error();

  EXPECT_FALSE(saveNavMesh(*mesh_, dir / "no" / "such" / "dir.navmesh", &error));
  EXPECT_NE(error.find("cannot write (no folder "), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
