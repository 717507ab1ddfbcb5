#pragma once
// The physics queries game code calls: rays, all-hits rays and sphere overlaps. Distances are world
// units. Queries see bodies and colliders where the last physics step (or syncTransforms) placed them;
// a collider enabled since then is seen where it is at the query, with its fields as they are then.
#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/ray.h"

namespace engine {

class Collider;
class Rigidbody;
class World;

struct RaycastHit {
  Ref<Collider> collider;
  Vec3 point;
  Vec3 normal;  ///< unit, facing back along the ray
  float distance = 0;
  /// The collider's attached rigid body, or nullptr.
  Rigidbody* rigidbody() const;
};

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = physics::kIgnoreRaycastLayer;
  /// Every layer but the ignore-raycast layer (2).
  static constexpr uint32_t kDefaultRaycastLayers = physics::kDefaultRaycastLayers;
  static constexpr uint32_t kAllLayers = physics::kAllLayers;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// The nearest collider on the ray within `maxDistance`; false when there is none. Colliders around
  /// the ray's origin are not seen.
  static bool raycast(World& world, const Ray& ray, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                      uint32_t layerMask = kDefaultRaycastLayers);
  static bool raycast(World& world, Vec3 origin, Vec3 direction, RaycastHit* hit = nullptr,
                      float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers);
  /// Every collider on the ray within `maxDistance`, each once with its own hit point, nearest first.
  static std::vector<RaycastHit> raycastAll(World& world, const Ray& ray, float maxDistance = kInfinity,
                                            uint32_t layerMask = kDefaultRaycastLayers);
  /// Every collider overlapping the sphere (all layers by default), in a fixed order. The pointers stay
  /// valid until the removals at the end of the frame.
  static std::vector<Collider*> overlapSphere(World& world, Vec3 centre, float radius,
                                              uint32_t layerMask = kAllLayers);

  /// The scene's setting: whether queries see trigger colliders (true by default).
  static bool queriesHitTriggers(World& world);
  static void setQueriesHitTriggers(World& world, bool on);
  /// Brings the physics world up to the transforms now instead of at the next physics step.
  static void syncTransforms(World& world);
};

}  // namespace engine
