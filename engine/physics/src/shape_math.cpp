/*
 * Measures how far a point lies from a sphere, capsule or box. sanitized brings the sizes into a
 * valid range beforehand; signedDistance moves a world point into the shape's frame, and
 * signedDistanceLocal measures it there, relying on that range.
 */
#include "engine/physics/src/shape_math.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

float positiveExtent(float v) {
  v = std::fabs(v);
  // NaN and infinity become the smallest extent.
  return std::isfinite(v) ? std::max(v, kMinShapeExtent) : kMinShapeExtent;
}

float axisPart(Vec3 v, int axis) {
  return axis == 0 ? v.x : (axis == 2 ? v.z : v.y);
}

}  // namespace

ShapeDesc sanitized(const ShapeDesc& in) {
  ShapeDesc s = in;
  s.halfExtents = {positiveExtent(in.halfExtents.x), positiveExtent(in.halfExtents.y),
                   positiveExtent(in.halfExtents.z)};
  s.radius = positiveExtent(in.radius);
  // Keeps the capsule's inner segment from going negative: radius 0.5 with height 0.6 becomes
  // height 1, a plain sphere.
  s.height = std::max(positiveExtent(in.height), 2 * s.radius);
  if (s.axis < 0 || s.axis > 2) s.axis = 1;
  s.rotation = in.rotation.normalized();
  return s;
}

float signedDistanceLocal(const ShapeDesc& s, Vec3 p) {
  switch (s.type) {
    case ShapeType::Sphere:
      return p.length() - s.radius;
    case ShapeType::Capsule: {
      float halfSegment = s.height * 0.5f - s.radius;
      float along = std::clamp(axisPart(p, s.axis), -halfSegment, halfSegment);
      Vec3 onSegment =
          s.axis == 0 ? Vec3{along, 0, 0} : (s.axis == 2 ? Vec3{0, 0, along} : Vec3{0, along, 0});
      return distance(p, onSegment) - s.radius;
    }
    case ShapeType::Box:
    default: {
      Vec3 q{std::fabs(p.x) - s.halfExtents.x, std::fabs(p.y) - s.halfExtents.y,
             std::fabs(p.z) - s.halfExtents.z};
      Vec3 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f)};
      // Zero outside the box; inside, the least negative part, which belongs to the nearest face.
      // With half extents of 1, (0.5, 0, 0) gives -0.5 and (4, 5, 0) gives 5.
      float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
      return outside.length() + inside;
    }
  }
}

float signedDistance(const ShapeDesc& s, const Pose& shapeWorld, Vec3 point) {
  Vec3 local = shapeWorld.rotation.inverse() * (point - shapeWorld.position);
  return signedDistanceLocal(s, local);
}

}  // namespace engine::physics
