/*
 * Checks what the bake relies on in a NavGeometry: triangle winding, bounds, the hash and the
 * finite check. Each test fills geometries of its own through the add calls and then queries them,
 * so no state passes between tests. Nothing is baked here.
 */
#include "engine/nav/nav_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Vertices lie in one flat run of floats, three to a vertex: index 2 reads elements 6, 7 and 8.
Vec3 vertex(const NavGeometry& g, int i) {
  return {g.vertices()[i * 3], g.vertices()[i * 3 + 1], g.vertices()[i * 3 + 2]};
}

// Every face of a box must face outwards: the bake reads walkability from the winding.
TEST(NavGeometry, BoxFacesPointOutwardsAtAnyRotation) {
  for (Quat r : {Quat::identity(), Quat::euler(0, 37, 0), Quat::euler(20, 70, -35)}) {
    NavGeometry g;
    Vec3 c{3, 1, -2};
    g.addBox(c, {2, 0.5f, 1}, r);
    ASSERT_EQ(g.triangleCount(), 12);
    int up = 0;
    for (int t = 0; t < 12; ++t) {
      Vec3 a = vertex(g, g.indices()[t * 3]), b = vertex(g, g.indices()[t * 3 + 1]),
           d = vertex(g, g.indices()[t * 3 + 2]);
      Vec3 n = cross(b - a, d - a);
      Vec3 centroid = (a + b + d) / 3.0f;
      // A box is convex and c lies inside it, so an outward normal has a positive dot product with
      // the way from c to the face; swapping two indices would flip the sign.
      EXPECT_GT(dot(n, centroid - c), 0) << "triangle " << t;
      if (n.normalized().y > 0.99f) ++up;
    }
    if (r == Quat::identity()) {
      EXPECT_EQ(up, 2);  // the two halves of the top
    }
  }
}

TEST(NavGeometry, BoundsCoverTurnedBoxesSpheresAndCapsules) {
  NavGeometry g;
  g.addBox({0, 0, 0}, {1, 1, 1}, Quat::euler(0, 45, 0));
  // A corner at (1, 1) in x and z turns onto the x axis, 1.414 out.
  EXPECT_NEAR(g.boundsMax().x, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(g.boundsMax().y, 1.0f, 1e-5f);

  NavGeometry s;
  s.addSphere({10, 0, 0}, -2);  // a negative radius counts as its size
  EXPECT_EQ(s.boundsMin(), Vec3(8, -2, -2));

  NavGeometry c;
  c.addCapsule({0, 0, 0}, 0.5f, 4, 2);  // along z
  // The height of 4 includes the caps, so it reaches 2 each way.
  EXPECT_NEAR(c.boundsMax().z, 2.0f, 1e-6f);
  EXPECT_NEAR(c.boundsMax().x, 0.5f, 1e-6f);
  NavGeometry shortCapsule;
  shortCapsule.addCapsule({0, 0, 0}, 1, 0.5f, 1);  // never shorter than its caps
  // Half the height is 0.25, less than the radius, so the radius of 1 decides.
  EXPECT_NEAR(shortCapsule.boundsMax().y, 1.0f, 1e-6f);
}

TEST(NavGeometry, HashFollowsEveryChange) {
  auto make = [](float x, float height) {
    NavGeometry g;
    g.addBox({x, 0, 0}, {1, height, 1});
    g.addSphere({5, 0, 0}, 1);
    return g;
  };
  EXPECT_EQ(make(0, 1).hash(), make(0, 1).hash());
  EXPECT_NE(make(0, 1).hash(), make(0.001f, 1).hash());
  EXPECT_NE(make(0, 1).hash(), make(0, 1.001f).hash());
  NavGeometry empty;
  EXPECT_NE(empty.hash(), make(0, 1).hash());
}

TEST(NavGeometry, ReportsNonFiniteInput) {
  NavGeometry g;
  g.addBox({0, 0, 0}, {1, 1, 1});
  EXPECT_TRUE(g.allFinite());
  // One NaN coordinate is enough, even after a finite box.
  g.addTriangle({0, 0, 0}, {1, 0, 0}, {0, std::nanf(""), 1});
  EXPECT_FALSE(g.allFinite());
}

}  // namespace
}  // namespace engine
