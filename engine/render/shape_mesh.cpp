#include "engine/render/shape_mesh.h"

#include <algorithm>

namespace engine::render {
namespace {

// Round shapes at each level of detail: slices around the y axis, stacks pole to pole of a sphere.
constexpr int kSlicesAt[kShapeDetailLevels] = {24, 12, 8};
constexpr int kStacksAt[kShapeDetailLevels] = {16, 8, 6};

void addQuad(ShapeMesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
  auto base = static_cast<std::uint16_t>(mesh.vertices.size());
  for (Vec3 p : {a, b, c, d}) mesh.vertices.push_back({p, normal});
  // a b c d run clockwise seen from outside.
  for (int i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
}

// A grid of rings around y; ring r is at height y(r) with radius rad(r) and normal n(r, angle).
// Consecutive rings are joined; winding outward.
template <typename RingFn>
void addRings(ShapeMesh& mesh, int slices, int rings, RingFn ring) {
  auto base = static_cast<std::uint16_t>(mesh.vertices.size());
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s <= slices; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / slices;
      mesh.vertices.push_back(ring(r, std::sin(a), std::cos(a)));
    }
  const int stride = slices + 1;
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < slices; ++s) {
      // Ring r is below ring r + 1; angle grows from +z toward +x (clockwise seen from above).
      int lo0 = base + r * stride + s, lo1 = lo0 + 1, hi0 = lo0 + stride, hi1 = hi0 + 1;
      for (int i : {lo0, hi1, hi0, lo0, lo1, hi1}) mesh.indices.push_back(static_cast<std::uint16_t>(i));
    }
}

void addDisc(ShapeMesh& mesh, int slices, float y, float radius, bool facingUp) {
  auto centre = static_cast<std::uint16_t>(mesh.vertices.size());
  Vec3 normal{0, facingUp ? 1.0f : -1.0f, 0};
  mesh.vertices.push_back({{0, y, 0}, normal});
  for (int s = 0; s <= slices; ++s) {
    float a = 2 * kPi * static_cast<float>(s) / slices;
    mesh.vertices.push_back({{radius * std::sin(a), y, radius * std::cos(a)}, normal});
  }
  for (int s = 0; s < slices; ++s) {
    auto i0 = static_cast<std::uint16_t>(centre + 1 + s), i1 = static_cast<std::uint16_t>(i0 + 1);
    if (facingUp)
      mesh.indices.insert(mesh.indices.end(), {centre, i0, i1});
    else
      mesh.indices.insert(mesh.indices.end(), {centre, i1, i0});
  }
}

ShapeMesh box() {
  ShapeMesh m;
  const float h = 0.5f;
  addQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
  addQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
  addQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
  addQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
  addQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
  addQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
  return m;
}

// A sphere of radius r whose upper half is lifted by `lift` and lower half lowered by it: a sphere
// for lift 0, a capsule otherwise (the two equators are joined by the cylinder between them).
ShapeMesh roundedShape(float r, float lift, int detail) {
  ShapeMesh m;
  const int stacks = kStacksAt[detail], half = stacks / 2;
  addRings(m, kSlicesAt[detail], stacks + 2, [&](int ring, float s, float c) {
    int stack = ring <= half ? ring : ring - 1;              // the equator appears twice
    float polar = kPi * static_cast<float>(stack) / stacks;  // 0 at the bottom pole
    float y = -std::cos(polar), rad = std::sin(polar);
    Vec3 normal{rad * s, y, rad * c};
    float offset = ring <= half ? -lift : lift;
    return MeshVertex{{r * rad * s, r * y + offset, r * rad * c}, normal};
  });
  return m;
}

ShapeMesh cylinder(int detail) {
  ShapeMesh m;
  const int slices = kSlicesAt[detail];
  addRings(m, slices, 2, [](int ring, float s, float c) {
    return MeshVertex{{0.5f * s, ring == 0 ? -1.0f : 1.0f, 0.5f * c}, {s, 0, c}};
  });
  addDisc(m, slices, 1, 0.5f, true);
  addDisc(m, slices, -1, 0.5f, false);
  return m;
}

ShapeMesh plane() {
  ShapeMesh m;
  const float h = 5;
  addQuad(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
  m.twoSided = true;
  return m;
}

ShapeMesh quad() {
  ShapeMesh m;
  const float h = 0.5f;
  addQuad(m, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}, {0, 0, -1});
  m.twoSided = true;
  return m;
}

}  // namespace

ShapeMesh makeShapeMesh(Shape shape, int detail) {
  detail = std::clamp(detail, 0, kShapeDetailLevels - 1);
  switch (shape) {
    case Shape::Box:
      return box();
    case Shape::Sphere:
      return roundedShape(0.5f, 0, detail);
    case Shape::Capsule:
      return roundedShape(0.5f, 0.5f, detail);
    case Shape::Cylinder:
      return cylinder(detail);
    case Shape::Plane:
      return plane();
    case Shape::Quad:
      return quad();
  }
  return box();
}

int shapeDetailFor(float radiusPixels) {
  // A polygon of n sides strays from its circle by r (1 - cos(pi / n)) at the middle of each side.
  for (int level = kShapeDetailLevels - 1; level > 0; --level)
    if (radiusPixels * (1 - std::cos(kPi / static_cast<float>(kSlicesAt[level]))) < 0.75f) return level;
  return 0;
}

}  // namespace engine::render
