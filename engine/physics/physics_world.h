#pragma once
// The physics world: rigid bodies made of box, sphere and capsule colliders, stepped at a fixed rate,
// with ray and overlap queries and contact events. Single-threaded; the same calls in the same order
// give the same results.
//
// Handles: every call taking a BodyId or ColliderId accepts a stale or empty handle and does nothing
// (getters return a neutral value), so callers never need to check before asking.
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/physics_types.h"

namespace engine::physics {

struct WorldImpl;

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Bodies ------------------------------------------------------------------------------------------
  BodyId createBody(const BodyDesc& desc);
  /// Removes the body with all its colliders; their contacts end without events.
  void destroyBody(BodyId body);
  bool isValid(BodyId body) const;
  size_t bodyCount() const;

  Motion motion(BodyId body) const;
  /// Switching to dynamic starts the body at rest, awake; switching away from dynamic stops it.
  void setMotion(BodyId body, Motion motion);
  float mass(BodyId body) const;
  void setMass(BodyId body, float kilograms);
  bool useGravity(BodyId body) const;
  void setUseGravity(BodyId body, bool on);
  bool freezeRotation(BodyId body) const;
  void setFreezeRotation(BodyId body, bool on);
  uint64_t user(BodyId body) const;

  /// Where the body is now (for dynamic bodies: as the last step left it).
  Pose pose(BodyId body) const;
  /// Teleports the body at once: no velocity results from the jump, and queries see it at once.
  void setPose(BodyId body, const Pose& pose);
  /// Moves the body to `position` during the next step. A kinematic body sweeps there (and gets the
  /// matching velocity, pushing dynamic bodies); a dynamic one is placed there and keeps its velocity.
  /// A later request before the step replaces an earlier one.
  void movePosition(BodyId body, Vec3 position);
  /// False once a body has come to rest and is skipped by the solver until something wakes it.
  bool isAwake(BodyId body) const;

  /// Metres per second. Kinematic bodies report the velocity of their last move; static ones zero.
  Vec3 velocity(BodyId body) const;
  /// Dynamic bodies only; takes effect at once.
  void setVelocity(BodyId body, Vec3 metresPerSecond);
  /// Dynamic bodies only; acts in the next step (see ForceMode). Requests add up.
  void addForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
  /// The conventional explosion: a push of `force` × (1 − distance ÷ radius) from the point `centre`
  /// lowered by `upwardsModifier` towards the body's position, where distance is from the body's
  /// position to `centre` itself. A body at `radius` or farther is not touched; a radius of 0 (or less)
  /// pushes with the full force at any distance.
  void addExplosionForce(BodyId body, float force, Vec3 centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // Colliders ---------------------------------------------------------------------------------------
  /// Adds a collider to a body (an invalid body gives an invalid collider).
  ColliderId addCollider(BodyId body, const ColliderDesc& desc);
  /// Removes a collider; its contacts end without events.
  void removeCollider(ColliderId collider);
  bool isValid(ColliderId collider) const;
  BodyId bodyOf(ColliderId collider) const;
  uint64_t user(ColliderId collider) const;
  /// A disabled collider keeps its settings but takes no part in contacts or queries; disabling
  /// ends its contacts without events.
  void setEnabled(ColliderId collider, bool on);
  bool enabled(ColliderId collider) const;
  const ShapeDesc* shape(ColliderId collider) const;
  /// Changes size, kind or placement in the body's frame (for a moved child or a new scale).
  void setShape(ColliderId collider, const ShapeDesc& shape);
  /// setShape for a collider whose geometry stays: only its centre and rotation in its body change.
  void placeCollider(ColliderId collider, Vec3 center, Quat rotation);
  /// Hands a collider to another body, placed by `shape` in that body's frame. The collider keeps its
  /// id, its settings and the contacts it still has after the next step.
  void setBody(ColliderId collider, BodyId body, const ShapeDesc& shape);
  bool isTrigger(ColliderId collider) const;
  void setTrigger(ColliderId collider, bool on);
  int layer(ColliderId collider) const;
  void setLayer(ColliderId collider, int layer);

  // Queries -----------------------------------------------------------------------------------------
  /// The nearest collider the ray meets within `maxDistance` (cut to kMaxRayLength). Colliders that
  /// contain the origin are not seen. A zero direction or a negative distance meets nothing.
  std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                const QueryFilter& filter = {}) const;
  /// Every collider the ray meets, each once, nearest first (ties by collider id).
  std::vector<RayHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                 const QueryFilter& filter = {}) const;
  /// Every collider that overlaps the sphere (touching counts), ordered by collider id.
  std::vector<OverlapHit> overlapSphere(Vec3 centre, float radius,
                                        const QueryFilter& filter = {kAllLayers, true}) const;

  // Simulation --------------------------------------------------------------------------------------
  Vec3 gravity() const;
  void setGravity(Vec3 metresPerSecondSquared);
  /// Advances the world by `dt` seconds (nothing happens for dt ≤ 0): carries out the requested moves
  /// and forces, simulates, then derives the contact events of this step.
  void step(float dt);
  /// The contact events of the last step, sorted by (a, b, type); valid until the next step.
  const std::vector<ContactEvent>& events() const;

 private:
  std::unique_ptr<WorldImpl> impl_;
};

}  // namespace engine::physics
