// Delivering the physics step's contact events to the components of both sides.
#include <functional>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

Collider* colliderOf(uint64_t user) {
  return dynamic_cast<Collider*>(Object::lookup(ObjectId::unpack(user)));
}

/// The objects that hear about a collider's contacts: its own, and its rigid body's when that differs.
std::vector<Ref<SceneObject>> listeners(Collider& c) {
  std::vector<Ref<SceneObject>> out{&c.object()};
  if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->object() != &c.object())
    out.emplace_back(&rb->object());
  return out;
}

Collision describe(Collider& other, Vec3 point, Vec3 normalTowardsUs) {
  Collision k;
  k.collider = &other;
  Rigidbody* rb = other.attachedRigidbody();
  k.rigidbody = rb;
  k.gameObject = rb ? &rb->object() : &other.object();
  k.point = point;
  k.normal = normalTowardsUs;
  return k;
}

}  // namespace

void PhysicsSystem::dispatch() {
  // A copy: handlers may change colliders, and with them the physics world.
  const std::vector<physics::ContactEvent> events = backend_.events();
  auto deliver = [](Collider& side, const Ref<Collider>& other, const std::function<void(Component&)>& call) {
    for (const Ref<SceneObject>& object : listeners(side)) {
      if (!object) continue;
      std::vector<Ref<Component>> components;
      for (auto& c : object->components()) components.emplace_back(c.get());
      for (const Ref<Component>& c : components) {
        if (!other) return;  // the other side went during an earlier call
        if (c && !c->isBeingDestroyed()) call(*c);
      }
    }
  };
  for (const physics::ContactEvent& e : events) {
    Ref<Collider> a = colliderOf(e.userA), b = colliderOf(e.userB);
    if (!a || !b) continue;
    switch (e.type) {
      case physics::ContactEventType::TriggerEnter:
        deliver(*a, b, [&](Component& c) { c.onTriggerEnter(*b); });
        if (a && b) deliver(*b, a, [&](Component& c) { c.onTriggerEnter(*a); });
        break;
      case physics::ContactEventType::CollisionBegin: {
        Collision aboutB = describe(*b, e.point, e.normal), aboutA = describe(*a, e.point, -e.normal);
        deliver(*a, b, [&](Component& c) { c.onCollisionEnter(aboutB); });
        if (a && b) deliver(*b, a, [&](Component& c) { c.onCollisionEnter(aboutA); });
        break;
      }
      case physics::ContactEventType::CollisionEnd: {
        Collision aboutB = describe(*b, {}, {}), aboutA = describe(*a, {}, {});
        deliver(*a, b, [&](Component& c) { c.onCollisionExit(aboutB); });
        if (a && b) deliver(*b, a, [&](Component& c) { c.onCollisionExit(aboutA); });
        break;
      }
    }
  }
}

}  // namespace engine
