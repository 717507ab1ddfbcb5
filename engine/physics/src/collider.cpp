/*
 * Registers colliders with the world's physics system while they are enabled, and turns their
 * fields into shape descriptions in world scale. Each shapeFor scales the center with its sign, so
 * a mirrored object mirrors the offset, but takes sizes as absolute values, so they never come out
 * negative.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

Vec3 absolute(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

void Collider::reflect(TypeBuilder<Collider>& t) {
  t.field("isTrigger", &Collider::isTrigger).property("attachedRigidbody", [](const Collider& c) {
    return Ref<Rigidbody>(c.attachedRigidbody());
  });
}

// Null while the collider is not registered, even if attached_ still refers to a body.
Rigidbody* Collider::attachedRigidbody() const {
  return system_ ? attached_.get() : nullptr;
}

void Collider::onEnable() {
  // Stays null in a world without physics; the other methods test for that.
  system_ = world().system<PhysicsSystem>();
  if (system_) system_->add(*this);
}

void Collider::onDisable() {
  if (system_) system_->remove(*this);
  system_ = nullptr;
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
  t.base<Collider>()
      .field("center", &BoxCollider::center)
      .field("size", &BoxCollider::size)
      .validate([](const BoxCollider& c, const Problems& report) {
        if (c.size.x < 0 || c.size.y < 0 || c.size.z < 0) report("size", "must not be negative");
      });
}

physics::ShapeDesc BoxCollider::shapeFor(Vec3 worldScale) const {
  physics::ShapeDesc s;
  s.type = physics::ShapeType::Box;
  s.center = scale(center, worldScale);
  // Size (2, 1, 1) under scale (-3, 1, 1) gives half extents (3, 0.5, 0.5).
  s.halfExtents = absolute(scale(size, worldScale)) * 0.5f;
  return s;
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
  t.base<Collider>()
      .field("center", &SphereCollider::center)
      .field("radius", &SphereCollider::radius)
      .validate([](const SphereCollider& c, const Problems& report) {
        if (c.radius < 0) report("radius", "must not be negative");
      });
}

physics::ShapeDesc SphereCollider::shapeFor(Vec3 worldScale) const {
  Vec3 a = absolute(worldScale);
  physics::ShapeDesc s;
  s.type = physics::ShapeType::Sphere;
  s.center = scale(center, worldScale);
  // A sphere cannot stretch, so the largest scale wins: radius 0.5 under scale (1, 2, 3) becomes
  // 1.5.
  s.radius = std::fabs(radius) * std::max({a.x, a.y, a.z});
  return s;
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
  t.base<Collider>()
      .field("center", &CapsuleCollider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction)
      .validate([](const CapsuleCollider& c, const Problems& report) {
        if (c.radius < 0) report("radius", "must not be negative");
        if (c.height < 0) report("height", "must not be negative");
        if (c.direction < 0 || c.direction > 2) report("direction", "must be 0 (x), 1 (y) or 2 (z)");
      });
}

// The height follows the scale along the capsule's axis, and the radius the larger of the other
// two, so the cross-section stays round. Along y with radius 0.5 and height 2, scale (1, 3, 2)
// gives radius 1 and height 6.
physics::ShapeDesc CapsuleCollider::shapeFor(Vec3 worldScale) const {
  Vec3 a = absolute(worldScale);
  // An invalid direction is reported by validate but can still arrive here; it counts as y.
  int axis = direction >= 0 && direction <= 2 ? direction : 1;
  float along = axis == 0 ? a.x : (axis == 1 ? a.y : a.z);
  float across = axis == 0 ? std::max(a.y, a.z) : (axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y));
  physics::ShapeDesc s;
  s.type = physics::ShapeType::Capsule;
  s.center = scale(center, worldScale);
  s.radius = std::fabs(radius) * across;
  s.height = std::fabs(height) * along;
  s.axis = axis;
  return s;
}

}  // namespace engine
