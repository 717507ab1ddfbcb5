#pragma once
// The physics module's part in the frame: keeps the physics world in step with the scene's rigid
// bodies and colliders, runs the physics step after each fixed update phase and calls the contact
// hooks. Installed once per world with installPhysics; game code reaches it through engine::Physics.
//
// Each physics step: (1) bodies and colliders take up their components' fields, their objects' layers,
// scales and placements (a moved kinematic or static object is placed there; a dynamic one moved by
// code is teleported there); (2) the simulation step; (3) dynamic bodies, and kinematic ones that were
// moved by movePosition, write their placement to their transforms; (4) trigger entries and collision
// begins and ends are delivered, in a fixed order, to the components of both sides: those on the
// collider's object and those on its rigid body's object (disabled ones too, as is conventional, so
// that a contact can switch a component on; never those being removed).
//
// Kinematic body parts share a body. A kinematic rigid body (never moved by movePosition, without
// trigger colliders) whose object's parent carries no rigid body, or a kinematic one of its own, and
// has none above it, puts its colliders into one kinematic physics body placed at that parent: an
// enemy's six body parts are one body while it lives, posed once a step. A part that turns dynamic (a
// ragdoll at death), is moved by movePosition, gets a trigger or leaves the parent takes a body of its
// own again; its colliders keep their ids throughout. Nothing the game asks of its rigid bodies and
// colliders changes: the struck collider, its rigid body, its contacts, forces (none on kinematic
// bodies) and velocity (zero for a body that follows its transform).
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray.h"

namespace engine {

class Collider;
class Rigidbody;
struct RaycastHit;

/// The physics body that the kinematic parts below one object share.
struct KinematicGroup {
  Ref<SceneObject> root;
  const SceneObject* rootObject = nullptr;  // the same, for comparing
  physics::BodyId body;
  physics::Pose pose;  // where the body was last placed
  Vec3 rootPosition;   // the root's placement then, which the parts' shapes are relative to
  Quat rootRotation;
  Vec3 rootScale{1, 1, 1};
  uint32_t scaleChanges = 0;  // moves on when rootScale does
  int members = 0;
  uint64_t placedInSync = 0;
  uint64_t rootCheckedStructure = ~uint64_t(0);  // the root was last seen alive in this structure
};

class PhysicsSystem final : public WorldSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  physics::PhysicsWorld& backend() { return backend_; }
  const physics::PhysicsWorld& backend() const { return backend_; }

  /// Whether rays and overlaps see trigger colliders (a setting of the scene; true by default).
  bool queriesHitTriggers = true;

  // Queries: see engine::Physics.
  bool raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit* hit);
  std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask);
  std::vector<Collider*> overlapSphere(Vec3 centre, float radius, uint32_t layerMask);
  /// Brings every body and collider up to its component and transform now (done before each step).
  void syncTransforms();

  // WorldSystem
  void physicsStep(World& world, double dt) override;
  void worldClosing(World& world) override;

  // Called by the components.
  void add(Rigidbody& body);
  void remove(Rigidbody& body);
  void add(Collider& collider);
  void remove(Collider& collider);
  /// Pushes a body's fields and placement to the physics world before a call on it.
  void prepare(Rigidbody& body);

 private:
  void attachColliders();
  /// Queries see what the last step placed, and colliders that came since, as they are now.
  void prepareQuery();
  void placeCollider(Collider& c);
  void detachCollider(Collider& c);
  Rigidbody* findRigidbodyFor(const Collider& c) const;
  /// findRigidbodyFor, remembered until the hierarchy, the components or the rigid bodies change.
  Rigidbody* rigidbodyFor(Collider& c);
  /// The nearest rigid body of this system on `o` or above it.
  Rigidbody* rigidbodyAtOrAbove(SceneObject& o) const;
  /// The group a rigid body should be in now, made if need be; nullptr for a body of its own.
  KinematicGroup* groupFor(Rigidbody& body);
  void regroup(Rigidbody& body, KinematicGroup* group);
  void leave(KinematicGroup& group);
  void placeGroup(KinematicGroup& group);
  physics::BodyId backendBody(const Rigidbody& body) const;
  void syncBody(Rigidbody& body);
  void syncCollider(Collider& c);
  void syncColliderShape(const Collider& c, physics::ShapeDesc& out) const;
  void writeBack();
  /// Moves on whenever the structure or the bodies did since it was last asked.
  uint32_t epoch();
  /// Colliders' full sync (syncCollider passes unchanged body parts by).
  void syncColliderFully(Collider& c);
  void dispatch();
  RaycastHit toHit(const physics::RayHit& h) const;

  physics::PhysicsWorld backend_;
  std::vector<Rigidbody*> bodies_;     // enabled rigid bodies, in the order they came
  std::vector<Rigidbody*> ownBodies_;  // those with a body of their own (not in a group), in that order
  uint64_t ownBodiesVersion_ = ~uint64_t(0);  // bodiesVersion_ when ownBodies_ was made
  std::vector<Collider*> colliders_;          // enabled colliders, in the order they came
  std::vector<Collider*> fresh_;              // those that came since the last step
  bool attachmentsDirty_ = false;             // a rigid body or collider came or went
  std::unordered_map<const SceneObject*, std::unique_ptr<KinematicGroup>> groups_;  // by root
  uint64_t syncs_ = 0;  // syncTransforms calls, so a group is placed once in each
  // Moves on when a rigid body or a group comes or goes, or a body changes group.
  uint64_t bodiesVersion_ = 0;
  World* world_ = nullptr;  // the world whose components came
  uint32_t epoch_ = 1;
  uint64_t epochStructure_ = ~uint64_t(0), epochBodies_ = ~uint64_t(0);
  // The world is going away: the physics world goes whole with the system, and the components' comings
  // and goings, queries and steps do nothing from here on.
  bool closing_ = false;
};

/// Adds the physics system to a world (once; later calls do nothing).
void installPhysics(World& world);
/// Registers Rigidbody, the colliders and Camera with the reflection registry.
void registerPhysicsTypes();

}  // namespace engine
