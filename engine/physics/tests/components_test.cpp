/*
 * Exercises rigid bodies and colliders through scene objects, checking what raycasts, overlaps,
 * velocities, transforms and contact callbacks report. Most tests build a small scene with the
 * fixture's helpers, advance it one physics step per frame, then compare the result with values
 * worked out by hand. Component settings and hierarchy changes are made between steps, and several
 * tests query or push straight afterwards to show that pending changes are taken in first. The
 * last two tests leave the fixture: one closes a whole app and records what its components see,
 * the other checks reflected member names.
 */
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/physics/tests/scene_fixture.h"

namespace engine::testing {
namespace {

using PhysicsComponents = PhysicsScene;

TEST_F(PhysicsComponents, ChildColliderBelongsToItsNearestAncestorsRigidbody) {
  SceneObject* enemy = object("Enemy", {0, 0, 10});
  Rigidbody* rb = body(enemy, true);
  SceneObject* spine = object("Spine", {0, 1, 0}, &enemy->transform());
  SceneObject* head = object("Head", {0, 0.5f, 0}, &spine->transform());
  BoxCollider* headBox = box(head, {0.4f, 0.4f, 0.4f});
  EXPECT_EQ(headBox->attachedRigidbody(), rb);

  // No step has run since the objects were made, so the query has to pick up the new collider
  // itself. The head's height is 1 + 0.5 = 1.5, and its near face lies at 10 - 0.2 = 9.8.
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(world, Ray({0, 1.5f, 0}, {0, 0, 1}), &hit, 100));
  EXPECT_EQ(hit.collider.get(), headBox);
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_NEAR(hit.distance, 9.8f, 0.01f);

  // Losing the body must not lose the collider: it stays hittable in the same place but reports no
  // rigid body.
  world.destroy(rb);
  steps(1);
  EXPECT_EQ(headBox->attachedRigidbody(), nullptr) << "static once its rigid body is gone";
  ASSERT_TRUE(Physics::raycast(world, Ray({0, 1.5f, 0}, {0, 0, 1}), &hit, 100));
  EXPECT_EQ(hit.collider.get(), headBox);
  EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(PhysicsComponents, ReparentingMovesAColliderToItsNewBody) {
  SceneObject* crate = object("Crate", {0, 5, 0});
  Rigidbody* rb = body(crate);
  rb->useGravity = false;
  SceneObject* lid = object("Lid", {0, 5, 2});
  box(lid, {1, 0.2f, 1});
  steps(1);
  EXPECT_EQ(lid->getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  // Reparenting keeps the lid's world position, so it still hangs 2 m along z from the crate,
  // where the ray below looks for it.
  lid->transform().setParent(&crate->transform());
  steps(1);
  EXPECT_EQ(lid->getComponent<BoxCollider>()->attachedRigidbody(), rb);
  rb->setVelocity({3, 0, 0});
  // Ten steps of 0.02 s at 3 m/s carry the crate 0.6 m. A lid left behind would reach just to x =
  // 0.5, so the ray at the crate's new x would miss it.
  steps(10);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(world, Ray({crate->transform().position().x, 10, 2}, {0, -1, 0}), &hit, 20));
  EXPECT_EQ(hit.collider->name(), "Lid") << "the lid travels with the crate";
}

TEST_F(PhysicsComponents, KinematicStaysPutUntilMadeDynamicThenFallsAndMovesItsTransform) {
  SceneObject* part = object("Arm", {0, 5, 0});
  box(part, {0.2f, 0.6f, 0.2f});
  Rigidbody* rb = body(part, true);
  steps(20);
  EXPECT_EQ(part->transform().position(), (Vec3{0, 5, 0}));
  rb->isKinematic = false;
  // 25 steps make half a second of free fall: speed about 9.81 * 0.5 = 4.9 and a drop of roughly
  // 1.3 m, from 5 to about 3.7. The limits leave room for the integration method.
  steps(25);
  EXPECT_LT(part->transform().position().y, 4);
  EXPECT_LT(rb->velocity().y, -4);
}

TEST_F(PhysicsComponents, ContinuousForceOfThreeHundredForOneStep) {
  SceneObject* crate = object("Crate", {0, 0, 0});
  box(crate, {1, 1, 1});
  Rigidbody* rb = body(crate);
  rb->useGravity = false;
  // A force acts over one step: 300 N * 0.02 s on a mass of 1 gives 6 m/s. The new velocity
  // already moves the crate within that step, hence 6 * 0.02 = 0.12 m.
  rb->addForce({300, 0, 0});
  steps(1);
  EXPECT_NEAR(rb->velocity().x, 6, 1e-3f);
  EXPECT_NEAR(crate->transform().position().x, 6 * 0.02f, 1e-4f);
}

TEST_F(PhysicsComponents, SettingsTakeEffectBeforeTheNextCall) {
  // A ragdoll part made physical and thrown in the same frame, as a death by explosion does.
  SceneObject* part = object("Leg", {2, 0, 0});
  box(part, {0.2f, 0.6f, 0.2f});
  Rigidbody* rb = body(part, true);
  steps(1);
  rb->isKinematic = false;
  rb->useGravity = false;
  // The body must already count as dynamic here, before any step has run. Strength falls off
  // linearly with distance to the part's centre: 5 * (1 - 2 / 10) = 4. Measuring to the box's near
  // face at 1.9 would give 4.05 and fail.
  rb->addExplosionForce(5, {0, 0, 0}, 10, 0, ForceMode::VelocityChange);
  steps(1);
  EXPECT_NEAR(rb->velocity().x, 4, 1e-3f);
}

TEST_F(PhysicsComponents, MovePositionCarriesTheTransformInTheStep) {
  SceneObject* cam = object("Camera", {0, 2, -10});
  Rigidbody* rb = body(cam, true);
  // The move is a request carried out by the next step, so the transform still reads the old
  // position right after the call.
  rb->movePosition({1, 2, -10});
  EXPECT_EQ(cam->transform().position().x, 0);
  steps(1);
  EXPECT_NEAR(cam->transform().position().x, 1, 1e-5f);
}

TEST_F(PhysicsComponents, CollidersScaleWithTheirObjectsWorldScale) {
  SceneObject* parent = object("Big", {0, 0, 10});
  parent->transform().setLocalScale({2, 2, 2});
  SceneObject* child = object("Ball", {0, 0, -1}, &parent->transform());  // world (0, 0, 8)
  auto* ball = child->addComponent<SphereCollider>();
  ball->radius = 0.5f;  // 1 in the world
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(world, Ray({0, 0, 0}, {0, 0, 1}), &hit, 100));
  EXPECT_NEAR(hit.distance, 7, 0.01f);
  // Changing the parent's scale alone must both move and resize the child's shape: the near face
  // goes from 8 - 1 = 7 to 9 - 0.5 = 8.5.
  parent->transform().setLocalScale({1, 1, 1});  // ball now at (0, 0, 9) with radius 0.5
  steps(1);
  ASSERT_TRUE(Physics::raycast(world, Ray({0, 0, 0}, {0, 0, 1}), &hit, 100));
  EXPECT_NEAR(hit.distance, 8.5f, 0.01f);
}

TEST_F(PhysicsComponents, LayerTwoAndTriggersFollowTheObjectAndTheSceneSetting) {
  SceneObject* glass = object("Glass", {0, 0, 3});
  box(glass, {2, 2, 0.1f});
  glass->setLayer(Physics::kIgnoreRaycastLayer);
  SceneObject* zone = object("Zone", {0, 0, 5});
  box(zone, {2, 2, 1}, true);
  SceneObject* wall = object("Wall", {0, 0, 8});
  box(wall, {2, 2, 1});
  steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(world, Ray({0, 0, 0}, {0, 0, 1}), &hit, 100));
  EXPECT_EQ(hit.collider->name(), "Zone");
  Physics::setQueriesHitTriggers(world, false);
  ASSERT_TRUE(Physics::raycast(world, Ray({0, 0, 0}, {0, 0, 1}), &hit, 100));
  EXPECT_EQ(hit.collider->name(), "Wall");
  // The glass is left out by its layer and the zone by the trigger setting, which leaves the wall.
  EXPECT_EQ(Physics::raycastAll(world, Ray({0, 0, 0}, {0, 0, 1}), 100).size(), 1u);
  // The sphere ends at z = 3.5, short of the zone's near face at 4.5, so the one result is the
  // glass.
  EXPECT_EQ(Physics::overlapSphere(world, {0, 0, 3}, 0.5f).size(), 1u) << "overlaps take every layer";
  Physics::setQueriesHitTriggers(world, true);
  glass->setLayer(0);
  steps(1);
  auto all = Physics::raycastAll(world, Ray({0, 0, 0}, {0, 0, 1}), 100);
  // Hits come nearest first, so the glass at 3 precedes the zone at 5 and the wall at 8.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->name(), "Glass");
  EXPECT_EQ(all[2].collider->name(), "Wall");
}

TEST_F(PhysicsComponents, TriggerEntryReachesBothSidesOnce) {
  SceneObject* spawner = object("Spawner", {5, 1, 0});
  box(spawner, {1, 2, 4}, true);
  auto* spawnerLog = spawner->addComponent<ContactLog>();
  SceneObject* player = object("Player", {0, 1, 0});
  Rigidbody* rb = body(player, true);
  SceneObject* foot = object("Foot", {0, -0.9f, 0}, &player->transform());
  box(foot, {0.3f, 0.2f, 0.3f});
  auto* footLog = foot->addComponent<ContactLog>();
  auto* playerLog = player->addComponent<ContactLog>();
  // The zone spans x 4.5 to 5.5 and the foot is 0.15 to each side, so they overlap from i = 22
  // (4.4 + 0.15) to i = 28 (5.6 - 0.15). Those steps must yield a single entry. The log has no
  // trigger exit handler, so leaving adds nothing.
  for (int i = 1; i <= 60; ++i) {
    rb->movePosition({0.2f * float(i), 1, 0});
    steps(1);
  }
  EXPECT_EQ(spawnerLog->seen, (Seen{"trigger Foot"}));
  EXPECT_EQ(footLog->seen, (Seen{"trigger Spawner"}));
  EXPECT_EQ(playerLog->seen, (Seen{"trigger Spawner"})) << "the rigid body's object hears its colliders";
}

TEST_F(PhysicsComponents, CollisionBeginsOnceAndEndsOnce) {
  SceneObject* g = ground();
  auto* groundLog = g->addComponent<ContactLog>();
  SceneObject* crate = object("Crate", {0, 2, 0});
  Rigidbody* rb = body(crate);
  rb->freezeRotation = true;
  SceneObject* base = object("Base", {0, -0.4f, 0}, &crate->transform());
  box(base, {1, 0.2f, 1});
  auto* crateLog = crate->addComponent<ContactLog>();
  // The base starts 1.5 m above the ground and lands after about 0.55 s; two seconds let it settle
  // without a second begin.
  steps(100);
  rb->setVelocity({0, 6, 0});
  // After 0.2 s at an initial 6 m/s the crate is about 1 m up and still rising, so the contact has
  // ended and cannot begin again.
  steps(10);
  // The first name is the other collider's object, the second the object that owns its rigid body.
  // The ground has no body, so both names are its own.
  EXPECT_EQ(groundLog->seen, (Seen{"begin Base of Crate", "end Base of Crate"}));
  EXPECT_EQ(crateLog->seen, (Seen{"begin Ground of Ground", "end Ground of Ground"}));
}

TEST_F(PhysicsComponents, RemovingCollidersAndObjectsInContactIsQuiet) {
  SceneObject* g = ground();
  auto* groundLog = g->addComponent<ContactLog>();
  SceneObject* a = object("A", {0, 0.5f, 0});
  BoxCollider* aBox = box(a, {1, 1, 1});
  body(a);
  SceneObject* b = object("B", {3, 0.5f, 0});
  box(b, {1, 1, 1});
  body(b);
  steps(5);
  // One begin from each crate. The count must stay at 2 below, since removing a collider in
  // contact sends no end call.
  ASSERT_EQ(groundLog->seen.size(), 2u);
  world.destroy(aBox);
  world.destroy(b);
  steps(20);
  EXPECT_EQ(groundLog->seen.size(), 2u);
  EXPECT_LT(a->transform().position().y, 0) << "without its collider the body falls through";
}

/// Removes whatever enters its trigger, and itself after the second catch.
class Trap : public Component {
  SHAMBLE_COMPONENT(Trap)
 public:
  int caught = 0;

 protected:
  void onTriggerEnter(Collider& other) override {
    world().destroy(&other.object());
    // The collider is used after its object was passed to destroy, which relies on destroy leaving
    // the object in place for the rest of the call.
    other.setEnabled(false);
    if (++caught == 2) world().destroy(&object());
  }
};
void Trap::reflect(TypeBuilder<Trap>&) {}

TEST_F(PhysicsComponents, HandlersMayRemoveEitherSide) {
  SceneObject* pit = object("Pit", {0, 0, 0});
  box(pit, {4, 1, 4}, true);
  pit->addComponent<Trap>();
  Ref<SceneObject> balls[3];
  // The balls share one height and radius, so they reach the trigger's top at y = 0.5 in the same
  // step, after about half a second. The checks below also need the calls to come in the order the
  // balls were made.
  for (int i = 0; i < 3; ++i) {
    SceneObject* ball = object("Ball", {float(i) - 1, 2, 0});
    ball->addComponent<SphereCollider>()->radius = 0.2f;
    body(ball);
    balls[i] = ball;
  }
  steps(60);
  EXPECT_FALSE(balls[0]);
  EXPECT_FALSE(balls[1]);
  EXPECT_TRUE(balls[2]) << "the trap was on its way out when the third ball came in the same step";
  EXPECT_EQ(world.find("Pit"), nullptr);
}

// Looks down when it is removed, and notes what it saw.
class LastLook : public Component {
  SHAMBLE_COMPONENT(LastLook)
 public:
  // Owned by the test; it must outlive the world, because onDestroy writes to it.
  std::vector<std::string>* notes = nullptr;

 protected:
  void onDestroy() override {
    RaycastHit hit;
    bool seen = Physics::raycast(world(), Ray{transform().position(), {0, -1, 0}}, &hit);
    notes->push_back(object().name() + (seen ? " saw " + hit.collider->name() : " saw nothing"));
  }
};
void LastLook::reflect(TypeBuilder<LastLook>&) {}

TEST(PhysicsClosing, AWorldGoingAwayTakesItsBodiesWholeAndItsComponentsStillHearOfIt) {
  // Declared outside the block so that it is still there while the app's destructor runs the
  // onDestroy calls.
  std::vector<std::string> notes;
  {
    App app{AppConfig{}};
    World& world = app.world();
    installPhysics(world);
    SceneObject* ground = world.createObject("Ground");
    ground->addComponent<BoxCollider>()->size = {100, 1, 100};
    for (int i = 0; i < 3; ++i) {
      // An enemy's parts in one shared body, a crate that falls, each looking down at the end.
      SceneObject* enemy = world.createObject("Enemy" + std::to_string(i));
      enemy->transform().setPosition({float(i) * 3, 1, 0});
      for (const char* part : {"Body", "Head"}) {
        SceneObject* p = world.createObject(part, &enemy->transform());
        p->transform().setLocalPosition({0, std::string(part) == "Head" ? 1.f : 0.f, 0});
        p->addComponent<BoxCollider>();
        p->addComponent<Rigidbody>()->isKinematic = true;
      }
      enemy->addComponent<LastLook>()->notes = &notes;
      SceneObject* crate = world.createObject("Crate" + std::to_string(i));
      crate->transform().setPosition({float(i) * 3, 4, 2});
      crate->addComponent<BoxCollider>();
      crate->addComponent<Rigidbody>();
      crate->addComponent<LastLook>()->notes = &notes;
    }
    for (int i = 0; i < 5; ++i) world.step(world.time().fixedDeltaTime);
    RaycastHit hit;
    // Shows that rays do hit while the world lives, so the empty looks below come from its
    // closing. Enemy0's head sits at y = 2 above its body at 1, and the crate at z = 2 is off this
    // ray.
    ASSERT_TRUE(Physics::raycast(world, Ray{{0, 10, 0}, {0, -1, 0}}, &hit));
    EXPECT_EQ(hit.collider->name(), "Head");
  }
  // Removed last first, each told; the physics world was already going, so nothing is seen.
  EXPECT_EQ(notes,
            (std::vector<std::string>{"Crate2 saw nothing", "Enemy2 saw nothing", "Crate1 saw nothing",
                                      "Enemy1 saw nothing", "Crate0 saw nothing", "Enemy0 saw nothing"}));
}

// These members are looked up by their text names, so renaming a reflected field compiles but
// breaks this test. The names are the reflected ones: velocity is listed although code reaches it
// through velocity() and setVelocity().
TEST(PhysicsContracts, SceneFilesAndScenariosNameTheseMembers) {
  struct Member {
    const TypeInfo& type;
    const char* name;
  };
  for (const Member& m :
       {Member{typeOf<Rigidbody>(), "mass"}, Member{typeOf<Rigidbody>(), "isKinematic"},
        Member{typeOf<Rigidbody>(), "useGravity"}, Member{typeOf<Rigidbody>(), "freezeRotation"},
        Member{typeOf<Rigidbody>(), "velocity"}, Member{typeOf<BoxCollider>(), "center"},
        Member{typeOf<BoxCollider>(), "size"}, Member{typeOf<BoxCollider>(), "isTrigger"},
        Member{typeOf<SphereCollider>(), "radius"}, Member{typeOf<CapsuleCollider>(), "height"},
        Member{typeOf<CapsuleCollider>(), "direction"}, Member{typeOf<CapsuleCollider>(), "enabled"}})
    EXPECT_NE(m.type.field(m.name), nullptr) << m.type.name << "." << m.name;
}

}  // namespace
}  // namespace engine::testing
