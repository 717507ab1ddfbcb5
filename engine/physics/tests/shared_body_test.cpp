// Kinematic body parts below one object share one physics body while they follow their transforms,
// and take bodies of their own again when they must: what the game asks of its rigid bodies and
// colliders stays the same either way.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/tests/scene_fixture.h"

namespace engine::testing {
namespace {

struct SharedBodies : PhysicsScene {
  SceneObject* walker = nullptr;
  SceneObject *torso = nullptr, *head = nullptr, *leg = nullptr;

  SharedBodies() {
    ground();
    // An enemy as the templates make them: a root without a rigid body, kinematic parts below it.
    walker = object("Walker", {0, 0, 10});
    torso = part("Torso", {0, 1.2f, 0}, {0.5f, 0.7f, 0.3f});
    head = part("Head", {0, 1.7f, 0}, {0.36f, 0.36f, 0.36f});
    leg = part("Leg", {0, 0.45f, 0}, {0.2f, 0.9f, 0.2f});
    steps(1);
  }

  SceneObject* part(const std::string& name, Vec3 at, Vec3 size) {
    SceneObject* o = object(name, at, &walker->transform());
    box(o, size);
    body(o, true);
    return o;
  }

  size_t bodies() { return world.system<PhysicsSystem>()->backend().bodyCount(); }

  Collider* struck(Vec3 from, Vec3 direction) {
    RaycastHit hit;
    return Physics::raycast(world, Ray(from, direction), &hit, 100) ? hit.collider.get() : nullptr;
  }

  std::vector<std::string> around(Vec3 centre, float radius) {
    std::vector<std::string> names;
    for (Collider* c : Physics::overlapSphere(world, centre, radius)) names.push_back(c->name());
    return names;
  }
};

TEST_F(SharedBodies, KinematicPartsFollowTheirRootAsOneBodyAndAreStruckOneByOne) {
  EXPECT_EQ(bodies(), 2u) << "the ground and one body for the three parts";
  Collider* headBox = head->getComponent<BoxCollider>();
  EXPECT_EQ(struck({0, 1.75f, 0}, {0, 0, 1}), headBox);
  EXPECT_EQ(headBox->attachedRigidbody(), head->getComponent<Rigidbody>()) << "each part keeps its own";
  EXPECT_EQ(head->getComponent<Rigidbody>()->velocity(), Vec3{});

  walker->transform().setPosition({5, 0, 10});
  walker->transform().setRotation(Quat::euler(0, 90, 0));
  head->transform().setLocalPosition({0, 2.5f, 0});  // the animation lifts the head
  steps(1);
  EXPECT_EQ(struck({5, 2.5f, 0}, {0, 0, 1}), headBox);
  EXPECT_EQ(struck({5, 1.2f, 0}, {0, 0, 1}), torso->getComponent<BoxCollider>());
  EXPECT_EQ(struck({0, 1.2f, 0}, {0, 0, 1}), nullptr) << "nothing left where it was";
  std::vector<std::string> near = around({5, 1, 10}, 1.0f);
  std::sort(near.begin(), near.end());
  EXPECT_EQ(near, (std::vector<std::string>{"Ground", "Leg", "Torso"}));
}

TEST_F(SharedBodies, ARootWithAKinematicBodyOfItsOwnHeadsTheSharedBody) {
  // As the woman zombie's: her own body and capsule at the root, the parts below.
  auto* capsule = walker->addComponent<CapsuleCollider>();
  capsule->center = {0, 0.6f, 0};
  capsule->radius = 0.3f;
  capsule->height = 1.2f;
  Rigidbody* own = body(walker, true);
  steps(2);
  EXPECT_EQ(bodies(), 2u);
  EXPECT_EQ(capsule->attachedRigidbody(), own);
  walker->transform().setPosition({3, 0, 10});
  steps(1);
  EXPECT_EQ(struck({3, 0.6f, 0}, {0, 0, 1}), capsule);
  EXPECT_EQ(struck({3, 1.75f, 0}, {0, 0, 1}), head->getComponent<BoxCollider>());
  own->isKinematic = false;  // her body falls: the parts below keep bodies of their own
  steps(1);
  EXPECT_EQ(bodies(), 5u);
}

TEST_F(SharedBodies, PartsMadeDynamicFallApartTakeForcesAndKeepTheirOrder) {
  const std::vector<std::string> before = around({0, 1, 10}, 2);
  for (SceneObject* p : {torso, head, leg}) p->getComponent<Rigidbody>()->isKinematic = false;
  Rigidbody* headBody = head->getComponent<Rigidbody>();
  headBody->addForce({3000, 0, 0});  // pushed as it turns dynamic, like a shot at the death
  steps(1);
  EXPECT_EQ(bodies(), 4u) << "the ground and a body for each part";
  EXPECT_EQ(around({0, 1, 10}, 2), before) << "colliders keep their identities, and so their order";
  EXPECT_GT(headBody->velocity().x, 1);
  steps(30);
  EXPECT_LT(head->transform().position().y, 1.75f);
  EXPECT_GT(head->transform().position().x, 0.5f);
  EXPECT_EQ(head->getComponent<BoxCollider>()->attachedRigidbody(), headBody);
}

TEST_F(SharedBodies, APartThatSweepsHasATriggerOrLeavesItsRootTakesABodyOfItsOwn) {
  auto* log = torso->addComponent<ContactLog>();
  head->getComponent<BoxCollider>()->isTrigger = true;
  steps(2);
  EXPECT_EQ(bodies(), 3u) << "the head's trigger has a body of its own";
  EXPECT_EQ(log->seen, (Seen{"trigger Head"})) << "and still meets the other parts";

  Rigidbody* legBody = leg->getComponent<Rigidbody>();
  legBody->movePosition({0, 0.45f, 11});
  steps(1);
  EXPECT_EQ(bodies(), 4u);
  EXPECT_EQ(leg->transform().position(), (Vec3{0, 0.45f, 11}));
  EXPECT_GT(legBody->velocity().z, 1) << "a sweep has its velocity";

  torso->transform().setParent(nullptr);
  walker->transform().setPosition({-5, 0, 10});
  steps(1);
  EXPECT_EQ(struck({0, 1.2f, 0}, {0, 0, 1}), torso->getComponent<BoxCollider>()) << "left behind";
}

TEST_F(SharedBodies, RemovingPartsOrTheRootLeavesNothingBehind) {
  world.destroy(head->getComponent<Rigidbody>());
  steps(1);
  Collider* headBox = head->getComponent<BoxCollider>();
  EXPECT_EQ(headBox->attachedRigidbody(), nullptr) << "static, with no rigid body above";
  EXPECT_EQ(struck({0, 1.75f, 0}, {0, 0, 1}), headBox);
  world.destroy(walker);
  steps(1);
  EXPECT_EQ(bodies(), 1u) << "only the ground";
  EXPECT_EQ(struck({0, 1.2f, 0}, {0, 0, 1}), nullptr);
}

}  // namespace
}  // namespace engine::testing
