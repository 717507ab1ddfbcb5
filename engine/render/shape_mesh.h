#pragma once
// Triangle meshes for the six shapes, generated once. Triangles wind so that cross(b - a, c - a)
// points out of the surface; in our left-handed world that is clockwise on screen.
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

ShapeMesh makeShapeMesh(Shape shape);

}  // namespace engine::render
