/*
 * Builds the street from scene objects, so that positions reach the physics through transforms and
 * components. Physics is installed before the first collider is added, and all objects are created
 * inside one batch. Only the enemy roots are kept, because the walk moves just those and the child
 * parts follow through the transform hierarchy.
 */
#include "world_street.h"

#include <random>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "street.h"

namespace bench {

using namespace engine;

namespace {

// The position is local: relative to the parent if there is one, otherwise to the world. The size
// is the full edge length, not half of it.
SceneObject* boxObject(World& w, Vec3 p, Vec3 size, Transform* parent = nullptr) {
  SceneObject* o = w.createObject("Box", parent);
  o->transform().setLocalPosition(p);
  o->addComponent<BoxCollider>()->size = size;
  return o;
}

}  // namespace

std::unique_ptr<WorldStreet> buildWorldStreet() {
  auto street = std::make_unique<WorldStreet>();
  World& w = street->app.world();
  installPhysics(w);
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> along(0, kStreetLength), across(-8, 8), unit(0, 1);
  w.beginBatch();
  boxObject(w, {kStreetLength / 2, -0.5f, 0}, {kStreetLength, 1, 20});
  for (int i = 0; i < 42; ++i)
    boxObject(w, {along(rng), 1, across(rng)}, {1 + 2 * unit(rng), 2, 1 + 2 * unit(rng)});
  for (int i = 0; i < 100; ++i) {
    SceneObject* root = w.createObject("Enemy");
    root->transform().setPosition({along(rng), 0.9f, across(rng)});
    auto* capsule = root->addComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.2f;
    root->addComponent<Rigidbody>()->isKinematic = true;
    // Offsets add up along the chain: root at 0.9, spine at 0.9 + 0.5 = 1.4, head at 1.4 + 0.4 =
    // 1.8.
    SceneObject* spine = boxObject(w, {0, 0.5f, 0}, {0.4f, 0.4f, 0.3f}, &root->transform());
    spine->addComponent<Rigidbody>()->isKinematic = true;
    SceneObject* head = boxObject(w, {0, 0.4f, 0}, {0.25f, 0.25f, 0.25f}, &spine->transform());
    head->addComponent<Rigidbody>()->isKinematic = true;
    street->enemies.push_back(root);
  }
  for (int i = 0; i < 200; ++i) {
    Vec3 p{along(rng), 0.6f + unit(rng), across(rng)};
    SceneObject* loose = boxObject(w, p, {0.8f, 0.8f, 0.8f});
    loose->addComponent<Rigidbody>();
  }
  w.endBatch();
  return street;
}

void walkWorldEnemies(WorldStreet& street, int stepIndex) {
  // Steps 0 to 99 add 0.03 each, 3 units in all, and steps 100 to 199 take them back. The move is
  // relative, so an enemy returns to its start only if stepIndex rises by one per call.
  float dx = stepIndex % 200 < 100 ? 0.03f : -0.03f;
  for (SceneObject* e : street.enemies)
    e->transform().setLocalPosition(e->transform().localPosition() + Vec3{dx, 0, 0});
}

}  // namespace bench
