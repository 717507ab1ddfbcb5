#pragma once
// Colliders: boxes, spheres and capsules on scene objects. A collider belongs to the rigid body on its
// own object or, failing that, on its nearest ancestor (its attached rigid body); without one it is
// static. Sizes scale with the object's world scale. A trigger reports objects entering it
// (Component::onTriggerEnter on both sides) and never pushes; a solid collider touching another, when
// at least one of them is on a dynamic body, reports Component::onCollisionEnter and onCollisionExit.
// Disabling or removing a collider ends its contacts without calls.
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Rigidbody;
class Transform;
struct KinematicGroup;

class Collider : public Component {
  SHAMBLE_COMPONENT(Collider)

 public:
  bool isTrigger = false;

  /// The rigid body this collider moves with; nullptr for a static collider (or while disabled).
  Rigidbody* attachedRigidbody() const;

 protected:
  Collider() = default;
  /// The shape in its object's own frame (centre and axes of the object), sized for `worldScale`.
  virtual physics::ShapeDesc shapeFor(Vec3 worldScale) const = 0;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsSystem;
  // What a step looks at first, in the object's first cache line. A body part right below the root of
  // its shared body, as last synced: later steps pass it by while the structure and the bodies (the
  // system's epoch), its transform's local values, the root's scale and its own fields stay as they
  // were, and only re-place it when its transform alone changed (see PhysicsSystem::syncCollider).
  bool appliedTrigger_ = false;
  uint32_t syncedEpoch_ = 0;
  const KinematicGroup* syncedGroup_ = nullptr;
  const Transform* placement_ = nullptr;  // its object's transform, while the system holds it
  uint32_t syncedChanges_ = 0, syncedScale_ = 0;
  PhysicsSystem* system_ = nullptr;  // while enabled on an active object in a world with physics
  Rigidbody* attached_ = nullptr;    // reset by the physics system before the rigid body goes
  // The rigid body the hierarchy gave when last asked, and when that was.
  Rigidbody* found_ = nullptr;
  uint64_t foundStructure_ = ~uint64_t(0), foundBodies_ = 0;
  physics::ColliderId id_;
  physics::BodyId staticBody_;  // the collider's own body while no rigid body holds it
  physics::Pose staticPose_;    // where that body was last placed
  physics::ShapeDesc appliedShape_;
  int appliedLayer_ = 0;
  physics::ShapeDesc syncedFields_;  // shapeFor at the last full sync of a body part (beside the fields)
};

class BoxCollider final : public Collider {
  SHAMBLE_COMPONENT(BoxCollider)

 public:
  Vec3 center;         ///< in the object's frame, before its scale
  Vec3 size{1, 1, 1};  ///< edge lengths before the object's scale

 protected:
  physics::ShapeDesc shapeFor(Vec3 worldScale) const override;
};

class SphereCollider final : public Collider {
  SHAMBLE_COMPONENT(SphereCollider)

 public:
  Vec3 center;
  float radius = 0.5f;  ///< scaled by the largest axis of the object's scale

 protected:
  physics::ShapeDesc shapeFor(Vec3 worldScale) const override;
};

class CapsuleCollider final : public Collider {
  SHAMBLE_COMPONENT(CapsuleCollider)

 public:
  Vec3 center;
  float radius = 0.5f;  ///< scaled by the larger of the two scale axes across the capsule
  float height = 2;     ///< end to end, caps included; scaled by the scale along the capsule
  int direction = 1;    ///< the axis it lies along: 0 x, 1 y, 2 z

 protected:
  physics::ShapeDesc shapeFor(Vec3 worldScale) const override;
};

}  // namespace engine
