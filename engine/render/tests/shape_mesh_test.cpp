/*
 * Checks the generated meshes of the built-in shapes as plain data, without a window. The
 * parameterized tests take each shape through every detail level and compare its bounds, winding
 * and normals with what is expected. The separate tests cover which shapes are two-sided, and how
 * shapeDetailFor trades triangles for outline accuracy. Level 0 is the finest, and higher levels
 * are coarser.
 */
#include "engine/render/shape_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace engine::render {
namespace {

struct ShapeCase {
  Shape shape;
  Vec3 min, max;  // expected bounds
};

class ShapeMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeMeshTest, BoundsMatchTheShapeSize) {
  for (int level = 0; level < kShapeDetailLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ShapeMesh mesh = makeShapeMesh(GetParam().shape, level);
    ASSERT_FALSE(mesh.vertices.empty());
    // The box starts inside out, so the first vertex replaces both corners.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : mesh.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    // Bounds must hold at the coarsest level too, so a round shape needs vertices at its extremes
    // on each axis, whatever its number of sides.
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(lo[i], GetParam().min[i], 1e-4f) << "axis " << i;
      EXPECT_NEAR(hi[i], GetParam().max[i], 1e-4f) << "axis " << i;
    }
  }
}

// Culling keeps the triangles whose winding gives an outward normal; a wrong one makes walls vanish.
TEST_P(ShapeMeshTest, TrianglesWindOutwardAndNormalsAreUnit) {
  for (int level = 0; level < kShapeDetailLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ShapeMesh mesh = makeShapeMesh(GetParam().shape, level);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    int checked = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      // ASSERT, not EXPECT: the lines below use these indices to read the vertices.
      for (int k = 0; k < 3; ++k) ASSERT_LT(mesh.indices[i + k], mesh.vertices.size());
      const MeshVertex &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                       &c = mesh.vertices[mesh.indices[i + 2]];
      // The cross product points to the side from which a, b, c run counter-clockwise in a
      // right-handed view, and its length is twice the triangle's area, so a near-zero length
      // means a collapsed triangle with no usable direction.
      Vec3 face = cross(b.position - a.position, c.position - a.position);
      if (face.length() < 1e-6f) continue;  // the poles of round shapes
      Vec3 n = (a.normal + b.normal + c.normal).normalized();
      // 0.5 is the cosine of 60 degrees: a coarse facet may lean away from its smooth normals,
      // while a reversed triangle gives a negative value.
      EXPECT_GT(dot(face.normalized(), n), 0.5f) << "triangle " << i / 3;
      ++checked;
    }
    // Without this, a mesh whose triangles were all skipped as collapsed would pass.
    EXPECT_GT(checked, 0);
    for (const MeshVertex& v : mesh.vertices) EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f);
  }
}

// Plane and Quad have equal min and max on one axis, so the bounds test also proves them flat.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeMeshTest,
                         ::testing::Values(ShapeCase{Shape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{
                                               Shape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{Shape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           ShapeCase{Shape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           ShapeCase{Shape::Plane, {-5, 0, -5}, {5, 0, 5}},
                                           ShapeCase{Shape::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}));

TEST(ShapeMesh, OnlyFlatShapesAreTwoSided) {
  // The cast relies on the Shape values running from 0 to kShapeCount - 1 without gaps.
  for (int s = 0; s < kShapeCount; ++s) {
    auto shape = static_cast<Shape>(s);
    EXPECT_EQ(makeShapeMesh(shape).twoSided, shape == Shape::Plane || shape == Shape::Quad) << s;
  }
}

// Round shapes small on screen take fewer triangles, never so few that their outline strays from the
// circle by a pixel; the biggest keep the finest.
TEST(ShapeMesh, RoundShapesTakeFewerTrianglesWhereNobodySeesThem) {
  // Starts at the largest value so that level 0 passes; after that each level must have strictly
  // fewer triangles than the one before.
  size_t previous = SIZE_MAX;
  for (int level = 0; level < kShapeDetailLevels; ++level) {
    const size_t triangles = makeShapeMesh(Shape::Sphere, level).indices.size() / 3;
    EXPECT_LT(triangles, previous) << level;
    previous = triangles;
  }
  // A box has no curve to simplify, so its level must change nothing.
  EXPECT_EQ(makeShapeMesh(Shape::Box, 2).indices, makeShapeMesh(Shape::Box).indices);
  EXPECT_EQ(shapeDetailFor(1000), 0);
  EXPECT_EQ(shapeDetailFor(2), kShapeDetailLevels - 1);
  // Steps of 10 percent try small and large radii equally densely, about 73 in all.
  for (float radius = 0.5f; radius < 500; radius *= 1.1f) {
    const int level = shapeDetailFor(radius);
    ASSERT_GE(level, 0);
    ASSERT_LT(level, kShapeDetailLevels);
    // Nothing finer exists than level 0, so its error is not bounded here.
    if (level == 0) continue;
    // The sphere's equator at this level (twice over, each ring closing on its first corner): a
    // polygon whose sides' middles lie r (1 - cos(pi / sides)) inside the circle.
    const ShapeMesh mesh = makeShapeMesh(Shape::Sphere, level);
    const auto onEquator = std::count_if(mesh.vertices.begin(), mesh.vertices.end(),
                                         [](const MeshVertex& v) { return std::abs(v.position.y) < 1e-4f; });
    // For example, 34 equator vertices are two rings of 17, so 34 / 2 - 1 = 16 sides. At radius 40
    // the gap is 40 * (1 - cos(pi / 16)), about 0.77, which passes; at radius 60 it is about 1.15,
    // which fails.
    const auto sides = static_cast<float>(onEquator / 2 - 1);
    EXPECT_LT(radius * (1 - std::cos(kPi / sides)), 1.0f) << "radius " << radius << " level " << level;
  }
}

}  // namespace
}  // namespace engine::render
