#pragma once
// Plain values that cross the physics world's boundary: handles, descriptions, query results and
// contact events. Everything is in world units (metres), seconds and kilograms.
#include <compare>
#include <cstdint>

#include "engine/core/math.h"

namespace engine::physics {

/// Handle to a body of a PhysicsWorld. Slot 0 is none; once the body is destroyed its slot's
/// generation moves on and every old handle reads as invalid.
struct BodyId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  constexpr explicit operator bool() const { return slot != 0; }
  constexpr bool operator==(const BodyId&) const = default;
  constexpr auto operator<=>(const BodyId&) const = default;
};

/// Handle to one collider (one shape) of a body; same rules as BodyId.
struct ColliderId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  constexpr explicit operator bool() const { return slot != 0; }
  constexpr bool operator==(const ColliderId&) const = default;
  constexpr auto operator<=>(const ColliderId&) const = default;
};

/// Static bodies never move by themselves; kinematic ones move only where they are placed (and push
/// dynamic bodies out of their way); dynamic ones are moved by gravity, forces and contacts.
enum class Motion : uint8_t { Static, Kinematic, Dynamic };

/// How addForce treats its vector.
enum class ForceMode : uint8_t {
  Force,           ///< newtons acting through the next step: velocity change = force × dt ÷ mass
  Impulse,         ///< newton-seconds applied at the next step: velocity change = impulse ÷ mass
  VelocityChange,  ///< metres per second added at the next step, whatever the mass
};

struct Pose {
  Vec3 position;
  Quat rotation;
};

struct BodyDesc {
  Motion motion = Motion::Static;
  /// Kilograms, used by dynamic bodies; values below kMinMass (or not finite) are raised to it.
  float mass = 1.0f;
  bool useGravity = true;
  /// Contacts and forces never turn the body.
  bool freezeRotation = false;
  Pose pose;
  /// Free for the owner (the engine keeps the id of the component here); reported back in queries.
  uint64_t user = 0;
};

constexpr float kMinMass = 1e-4f;
/// Smallest extent a shape is given, so that a zero or negative size never reaches the solver.
constexpr float kMinShapeExtent = 1e-4f;

enum class ShapeType : uint8_t { Box, Sphere, Capsule };

/// One primitive in its body's frame. Sizes are final world sizes: any object scale is already in.
struct ShapeDesc {
  ShapeType type = ShapeType::Box;
  Vec3 center;                         ///< offset from the body's origin, in the body's frame
  Quat rotation;                       ///< orientation in the body's frame
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  ///< box: half the size along each axis
  float radius = 0.5f;                 ///< sphere and capsule
  float height = 2.0f;                 ///< capsule: end to end, caps included; at least 2 × radius
  int axis = 1;                        ///< capsule: 0 x, 1 y, 2 z (anything else reads as y)
};

struct ColliderDesc {
  ShapeDesc shape;
  /// A trigger reports overlaps but never pushes or is pushed.
  bool isTrigger = false;
  /// 0..31; queries filter on it (layer 2 is skipped by the default raycast filter).
  int layer = 0;
  uint64_t user = 0;
};

constexpr int kIgnoreRaycastLayer = 2;
constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);
/// Rays longer than this are cut to it (an "infinite" ray in practice, kept finite for precision).
constexpr float kMaxRayLength = 10000.0f;

struct QueryFilter {
  uint32_t layerMask = kDefaultRaycastLayers;
  bool hitTriggers = true;
};

struct RayHit {
  ColliderId collider;
  BodyId body;
  uint64_t colliderUser = 0;
  uint64_t bodyUser = 0;
  Vec3 point;
  Vec3 normal;  ///< unit, facing back along the ray
  float distance = 0;
};

struct OverlapHit {
  ColliderId collider;
  BodyId body;
  uint64_t colliderUser = 0;
  uint64_t bodyUser = 0;
};

enum class ContactEventType : uint8_t {
  TriggerEnter,    ///< a collider began to overlap a trigger (either side may be the trigger)
  CollisionBegin,  ///< two solid colliders, at least one on a dynamic body, began to touch
  CollisionEnd,    ///< they stopped touching
};

/// One change of contact found by a step. `a` is the collider with the smaller id.
struct ContactEvent {
  ContactEventType type = ContactEventType::CollisionBegin;
  ColliderId a, b;
  uint64_t userA = 0, userB = 0;
  /// CollisionBegin only: one contact point, and the contact normal pointing from b towards a.
  Vec3 point;
  Vec3 normal;
};

}  // namespace engine::physics
