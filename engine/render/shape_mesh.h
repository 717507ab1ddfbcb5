#pragma once
// Triangle meshes for the six shapes, generated once (round ones at a few levels of detail). Triangles wind
// so that cross(b - a, c - a) points out of the surface; in our left-handed world that is clockwise on
// screen.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine::render {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

struct ShapeMesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  ///< three a triangle
  bool twoSided = false;               ///< flat shapes are seen from both sides
};

/// Round shapes (sphere, capsule, cylinder) come in levels of detail: 0 the finest, for things large
/// on screen, up to kShapeDetailLevels - 1 for small ones; the other shapes are the same at every level.
constexpr int kShapeDetailLevels = 3;
ShapeMesh makeShapeMesh(Shape shape, int detail = 0);
/// The coarsest level whose outline strays from the true curve by under a pixel for a round shape of
/// this radius on screen, in pixels.
int shapeDetailFor(float radiusPixels);

}  // namespace engine::render
