#pragma once
// Scenes for the component tests: a fresh app whose world has physics, and a component that notes
// every contact call it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine::testing {

class ContactLog : public Component {
  SHAMBLE_COMPONENT(ContactLog)

 public:
  std::vector<std::string> seen;  // "trigger OTHER", "begin OTHER of OBJECT", "end OTHER of OBJECT"

 protected:
  void onTriggerEnter(Collider& other) override { seen.push_back("trigger " + other.name()); }
  void onCollisionEnter(const Collision& c) override {
    seen.push_back("begin " + c.collider->name() + " of " + c.gameObject->name());
  }
  void onCollisionExit(const Collision& c) override {
    seen.push_back("end " + c.collider->name() + " of " + c.gameObject->name());
  }
};

inline void ContactLog::reflect(TypeBuilder<ContactLog>&) {}

using Seen = std::vector<std::string>;

struct PhysicsScene : ::testing::Test {
  App app{AppConfig{}};
  World& world = app.world();

  PhysicsScene() { installPhysics(world); }

  SceneObject* object(const std::string& name, Vec3 position, Transform* parent = nullptr) {
    SceneObject* o = world.createObject(name, parent);
    if (parent)
      o->transform().setLocalPosition(position);
    else
      o->transform().setPosition(position);
    return o;
  }

  BoxCollider* box(SceneObject* o, Vec3 size, bool trigger = false) {
    auto* c = o->addComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }

  Rigidbody* body(SceneObject* o, bool kinematic = false) {
    auto* rb = o->addComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    return rb;
  }

  SceneObject* ground() {
    SceneObject* g = object("Ground", {0, -0.5f, 0});
    box(g, {100, 1, 100});
    return g;
  }

  /// Frames of exactly one physics step each.
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step(world.time().fixedDeltaTime);
  }
};

}  // namespace engine::testing
