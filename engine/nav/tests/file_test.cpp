#include "engine/nav/nav_mesh_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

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
    ASSERT_TRUE(r.mesh) << r.error;
    mesh_ = new NavMesh(std::move(*r.mesh));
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
  NavMeshReadResult r = deserializeNavMesh(b, hash());
  ASSERT_TRUE(r.mesh) << r.error;
  EXPECT_EQ(r.mesh->inputHash(), hash());
  EXPECT_EQ(r.mesh->tileCount(), mesh_->tileCount());
  EXPECT_EQ(r.mesh->polygonCount(), mesh_->polygonCount());
  EXPECT_EQ(r.mesh->settings().hash(), mesh_->settings().hash());
  EXPECT_EQ(serializeNavMesh(*r.mesh), b);
  EXPECT_EQ(r.mesh->pathLength({2, 0, 0}, {58, 0, 0}), mesh_->pathLength({2, 0, 0}, {58, 0, 0}));
  // Without an expected hash it loads whatever it was made from.
  EXPECT_TRUE(deserializeNavMesh(b).mesh);
}

TEST_F(NavMeshFile, EmptyMeshRoundTrips) {
  auto r = bakeNavMesh(NavGeometry{}, {});
  ASSERT_TRUE(r.mesh);
  auto back = deserializeNavMesh(serializeNavMesh(*r.mesh), r.mesh->inputHash());
  ASSERT_TRUE(back.mesh) << back.error;
  EXPECT_TRUE(back.mesh->empty());
}

TEST_F(NavMeshFile, RefusesOtherInputFormatsAndVersions) {
  std::vector<std::uint8_t> b = bytes();
  auto stale = deserializeNavMesh(b, hash() + 1);
  EXPECT_FALSE(stale.mesh);
  EXPECT_NE(stale.error.find("out of date"), std::string::npos) << stale.error;

  auto other = b;
  other[0] = 'X';
  EXPECT_EQ(deserializeNavMesh(other).error, "not a navigation mesh file");

  auto newer = b;
  newer[8] = 2;  // version, first byte
  reseal(newer);
  EXPECT_EQ(deserializeNavMesh(newer).error, "format version 2, this build reads version 1");

  EXPECT_EQ(deserializeNavMesh(std::vector<std::uint8_t>{}).error, "not a navigation mesh file");
}

// Any damage is caught before Detour sees the data: flipped bits anywhere, and every truncation.
TEST_F(NavMeshFile, RefusesDamagedAndTruncatedBytes) {
  const std::vector<std::uint8_t> b = bytes();
  for (std::size_t i = 0; i < b.size(); i += 7) {
    auto bad = b;
    bad[i] ^= 0x10;
    EXPECT_FALSE(deserializeNavMesh(bad).mesh) << "flip at " << i;
  }
  for (std::size_t n = 0; n < b.size(); n += 13)
    EXPECT_FALSE(deserializeNavMesh(std::span(b).first(n)).mesh) << "cut at " << n;
  auto longer = b;
  longer.push_back(0);
  EXPECT_FALSE(deserializeNavMesh(longer).mesh);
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
    EXPECT_FALSE(r.mesh);
    EXPECT_EQ(r.error, std::string("tile 0: ") + e.reason);
  }
  // A polygon whose vertex index points past the tile's vertices.
  auto bad = b;
  std::int32_t vertCount;
  std::memcpy(&vertCount, bad.data() + tile + 28, 4);
  std::size_t polys = tile + 100 + ((12 * vertCount + 3) & ~3);  // dtMeshHeader is 100 bytes
  std::uint16_t big = 60000;
  std::memcpy(bad.data() + polys + 4, &big, 2);  // first vertex of the first polygon
  reseal(bad);
  EXPECT_EQ(deserializeNavMesh(bad).error, "tile 0: polygon vertex out of range");
}

TEST_F(NavMeshFile, SavesAndLoadsFilesNamingThemInErrors) {
  auto dir = std::filesystem::temp_directory_path() / ("shamble_nav_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / "Street.navmesh";
  EXPECT_EQ(saveNavMesh(*mesh_, path), "");
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
  auto r = loadNavMesh(path, hash());
  ASSERT_TRUE(r.mesh) << r.error;
  EXPECT_EQ(r.mesh->polygonCount(), mesh_->polygonCount());

  auto missing = loadNavMesh(dir / "Nowhere.navmesh");
  EXPECT_FALSE(missing.mesh);
  EXPECT_NE(missing.error.find("Nowhere.navmesh"), std::string::npos);
  auto stale = loadNavMesh(path, hash() ^ 1);
  EXPECT_EQ(stale.error.rfind(path.string() + ": out of date", 0), 0u) << stale.error;

  EXPECT_NE(saveNavMesh(*mesh_, dir / "no" / "such" / "dir.navmesh"), "");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
