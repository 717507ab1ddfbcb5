#pragma once
// Rigid bodies: an object with a Rigidbody moves by physics, with every collider on it and below it
// (down to the next object with a rigid body of its own).
//
// Dynamic bodies write their placement back to their transform after each physics step; kinematic
// ones follow their transform (a transform set is a teleport; movePosition sweeps, pushing what is in
// the way). The designer fields may be changed at any time: a change takes effect at the next call on
// this body or at the next physics step, whichever comes first.
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace engine {

using ForceMode = physics::ForceMode;
struct KinematicGroup;

class Rigidbody final : public Component {
  SHAMBLE_COMPONENT(Rigidbody)

 public:
  float mass = 1;            ///< kilograms, above 0
  bool isKinematic = false;  ///< moved only by its transform and movePosition, never by forces
  bool useGravity = true;
  bool freezeRotation = false;  ///< contacts and forces never turn it

  /// Metres per second; for a kinematic body, the speed of its last movePosition sweep.
  Vec3 velocity() const;
  /// Dynamic bodies only, at once.
  void setVelocity(Vec3 metresPerSecond);
  /// Moves the body to a world position during the next physics step; the transform follows.
  void movePosition(Vec3 worldPosition);
  /// Dynamic bodies only; acts in the next physics step (see ForceMode for the units).
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// A push away from `centre` lowered by `upwardsModifier`, of `force` × (1 − d ÷ radius) where d is
  /// the distance from `centre` to the body's position; nothing at `radius` or beyond (radius 0: the
  /// full force at any distance). Dynamic bodies only.
  void addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  /// A dynamic body at rest that physics skips until something touches or pushes it.
  bool isSleeping() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsSystem;
  // What a step looks at first, in the object's first cache line. While kinematic, a body part shares
  // one physics body with the other kinematic parts of its object's parent (see PhysicsSystem); body_
  // is then none, and while the structure and the bodies stand (the system's epoch `groupEpoch_`) and
  // it still joins, a step only places the group.
  KinematicGroup* group_ = nullptr;
  uint32_t groupEpoch_ = 0;
  int triggers_ = 0;    // trigger colliders attached (as last applied)
  bool mover_ = false;  // has asked for movePosition: keeps a body of its own
  bool moveRequested_ = false;
  PhysicsSystem* system_ = nullptr;  // while enabled on an active object in a world with physics
  physics::BodyId body_;
  // What the physics world was last told, to notice changes of the fields and of the transform.
  physics::BodyDesc applied_;
  physics::Pose lastPose_;
  int colliders_ = 0;  // colliders attached
  // What the hierarchy said when last asked (see PhysicsSystem::groupFor).
  uint64_t checkedStructure_ = ~uint64_t(0), checkedBodies_ = 0;
  KinematicGroup* headsGroup_ = nullptr;  // the group at its own object
  Rigidbody* above_ = nullptr;            // the nearest rigid body at or above its parent
};

}  // namespace engine
