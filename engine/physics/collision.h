#pragma once
// What Component::onCollisionEnter and onCollisionExit are told about the other side of a contact.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct Collision {
  Ref<Collider> collider;       ///< the other collider
  Ref<Rigidbody> rigidbody;     ///< its rigid body; none for a static collider
  Ref<SceneObject> gameObject;  ///< its rigid body's object, or the collider's own when static
  /// Begin only: where they touch, and the normal pointing from the other collider towards ours.
  Vec3 point;
  Vec3 normal;
};

}  // namespace engine
