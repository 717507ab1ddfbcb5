#include "engine/nav/nav_bake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/tests/street_fixture.h"

namespace engine {
namespace {

NavMesh bakeOrFail(const NavGeometry& g, const NavBakeSettings& s = {}) {
  auto r = bakeNavMesh(g, s);
  EXPECT_TRUE(r) << r.error();
  return r ? std::move(*r) : NavMesh{};
}

NavGeometry groundWithBox() {
  NavGeometry g;
  nav_test::addGround(g, 30, 20);   // x 0..30, z -10..10
  g.addBox({15, 1, 0}, {2, 1, 2});  // 4 x 2 x 4 block in the middle
  return g;
}

TEST(NavBake, ObstacleCutsAHoleThatPathsGoAround) {
  NavMesh mesh = bakeOrFail(groundWithBox());
  ASSERT_FALSE(mesh.empty());
  EXPECT_EQ(mesh.tileCount(), 1);

  // Open ground is on the mesh at ground height.
  auto open = mesh.nearestPoint({5, 0.5f, 5}, {0.5f, 1, 0.5f});
  ASSERT_TRUE(open);
  EXPECT_NEAR(open->y, 0.0f, 0.25f);
  EXPECT_NEAR(open->x, 5.0f, 1e-3f);

  // Beside the block the ground ends an agent's radius from its sides.
  auto pushed = mesh.nearestPoint({15, 0, 0}, {4, 0.5f, 4});
  ASSERT_TRUE(pushed);
  EXPECT_NEAR(pushed->y, 0.0f, 0.25f);
  float outside = std::max(std::fabs(pushed->x - 15), std::fabs(pushed->z));
  EXPECT_GE(outside, 2.0f + 0.5f - 0.31f);  // radius, less a cell of rounding

  // Its top is too small an island to keep: nothing strands an agent up there.
  EXPECT_FALSE(mesh.nearestPoint({15, 2, 0}, {1, 0.3f, 1}));

  // Straight across is blocked: the path bends round the block.
  auto length = mesh.pathLength({10, 0, 0}, {20, 0, 0});
  ASSERT_TRUE(length);
  EXPECT_GT(*length, 10.5f);
  EXPECT_LT(*length, 16.0f);
}

TEST(NavBake, ClearanceClimbAndSlopeDecideWhatIsWalkable) {
  struct Case {
    const char* name;
    void (*add)(NavGeometry&);
    Vec3 probe;
    bool walkable, joinedToGround;
  };
  const Case cases[] = {
      // A slab 1 unit above the ground leaves no room for an agent 2 tall under it.
      {"low ceiling",
       [](NavGeometry& g) {
         g.addBox({15, 1.5f, 0}, {4, 0.5f, 4});
       },
       {15, 0, 0},
       false,
       false},
      {"high ceiling",
       [](NavGeometry& g) {
         g.addBox({15, 3.5f, 0}, {4, 0.5f, 4});
       },
       {15, 0, 0},
       true,
       true},
      // A 0.3 step is climbed onto; a 0.6 one is not.
      {"low step",
       [](NavGeometry& g) {
         g.addBox({15, 0.15f, 0}, {4, 0.15f, 4});
       },
       {15, 0.3f, 0},
       true,
       true},
      {"high step",
       [](NavGeometry& g) {
         g.addBox({15, 0.3f, 0}, {4, 0.3f, 4});
       },
       {15, 0.6f, 0},
       true,
       false},
      // The top of a wide platform is an island of its own; a path there ends on the ground.
      {"platform",
       [](NavGeometry& g) {
         g.addBox({15, 0.5f, 0}, {4, 0.5f, 4});
       },
       {15, 1, 0},
       true,
       false},
      // Free-standing tilted plates, high above the ground.
      {"gentle slope",
       [](NavGeometry& g) {
         g.addBox({15, 5, 0}, {6, 0.1f, 6}, Quat::euler(0, 0, 30));
       },
       {15, 5.1f, 0},
       true,
       false},
      {"steep slope",
       [](NavGeometry& g) {
         g.addBox({15, 5, 0}, {6, 0.1f, 6}, Quat::euler(0, 0, 60));
       },
       {15, 5.2f, 0},
       false,
       false},
  };
  for (const Case& c : cases) {
    NavGeometry g;
    nav_test::addGround(g, 30, 20);
    c.add(g);
    NavMesh mesh = bakeOrFail(g);
    auto p = mesh.nearestPoint(c.probe, {0.2f, 0.5f, 0.2f});
    EXPECT_EQ(p.has_value(), c.walkable) << c.name;
    if (!p) continue;
    auto path = mesh.findPath({2, 0, 8}, c.probe);
    bool joined = !path.empty() && distance(path.back(), *p) < 0.1f;
    EXPECT_EQ(joined, c.joinedToGround) << c.name;
  }
}

// The whole street is one connected surface, baked as one tile or as many.
TEST(NavBake, StreetIsConnectedEndToEndSoloAndTiled) {
  NavGeometry g = nav_test::street();
  for (int tileSize : {0, 128}) {
    NavBakeSettings s;
    s.tileSize = tileSize;
    NavMesh mesh = bakeOrFail(g, s);
    if (tileSize == 0) {
      EXPECT_EQ(mesh.tileCount(), 1);
    } else {
      EXPECT_GT(mesh.tileCount(), 30);
    }
    auto length = mesh.pathLength({2, 0, 0}, {1398, 0, 0});
    ASSERT_TRUE(length) << "tileSize " << tileSize;
    EXPECT_GT(*length, 1396.0f);
    EXPECT_LT(*length, 1420.0f);
    auto path = mesh.findPath({2, 0, 0}, {1398, 0, 0});
    EXPECT_NEAR(path.back().x, 1398.0f, 0.01f) << "path stops short, tileSize " << tileSize;
  }
}

TEST(NavBake, NothingWalkableGivesAnEmptyMesh) {
  NavGeometry nothing;
  NavMesh empty = bakeOrFail(nothing);
  EXPECT_TRUE(empty.empty());
  EXPECT_FALSE(empty.nearestPoint({0, 0, 0}));
  EXPECT_TRUE(empty.findPath({0, 0, 0}, {1, 0, 0}).empty());

  NavGeometry pole;  // too small to stand on
  pole.addBox({0, 5, 0}, {0.2f, 5, 0.2f});
  EXPECT_TRUE(bakeOrFail(pole).empty());
}

TEST(NavBake, RefusesBadInputWithAReason) {
  NavGeometry g = groundWithBox();
  NavBakeSettings s;
  s.cellSize = 0;
  EXPECT_EQ(bakeNavMesh(g, s).error(), "bad bake settings: cellSize must be > 0");
  s = {};
  s.agentMaxSlope = 90;
  EXPECT_FALSE(bakeNavMesh(g, s));
  s = {};
  s.tileSize = 5;
  EXPECT_FALSE(bakeNavMesh(g, s));

  g.addTriangle({0, 0, 0}, {1, 0, 0}, {0, INFINITY, 1});
  auto r = bakeNavMesh(g, {});
  EXPECT_FALSE(r);
  EXPECT_NE(r.error().find("finite"), std::string::npos);
}

TEST(NavBake, InputHashNamesGeometryAndSettings) {
  NavGeometry g = groundWithBox();
  NavBakeSettings s;
  NavMesh a = bakeOrFail(g, s);
  EXPECT_EQ(a.inputHash(), navBakeInputHash(g.hash(), s));
  s.agentRadius = 0.6f;
  EXPECT_NE(a.inputHash(), navBakeInputHash(g.hash(), s));
  EXPECT_EQ(a.settings().agentRadius, 0.5f);
}

}  // namespace
}  // namespace engine
