#pragma once
// Exact distance tests against the three primitives, used where Bullet's broadphase only gives
// bounding boxes (sphere overlaps) and to tell whether a ray starts inside a collider.
#include "engine/physics/physics_types.h"

namespace engine::physics {

/// The shape as it is simulated: sizes made positive and at least kMinShapeExtent, the capsule's
/// height at least its diameter, an unknown capsule axis read as y, the rotation normalised.
ShapeDesc sanitized(const ShapeDesc& shape);

/// Signed distance from `point` (in the shape's own frame, centre and rotation already removed) to
/// the surface of a sanitized shape: negative inside.
float signedDistanceLocal(const ShapeDesc& shape, Vec3 point);

/// Signed distance from a world point to a sanitized shape whose frame is `shapeWorld`.
float signedDistance(const ShapeDesc& shape, const Pose& shapeWorld, Vec3 point);

}  // namespace engine::physics
