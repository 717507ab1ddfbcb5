/*
 * Registers the physics types, camera included, with reflection in one call, listing Collider
 * ahead of the box, sphere and capsule colliders.
 */
#include "engine/core/reflect.h"
#include "engine/physics/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void registerPhysicsTypes() {
  registerType<Rigidbody>();
  registerType<Collider>();
  registerType<BoxCollider>();
  registerType<SphereCollider>();
  registerType<CapsuleCollider>();
  registerType<Camera>();
}

}  // namespace engine
