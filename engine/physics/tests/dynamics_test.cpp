/*
 * Checks how a PhysicsWorld moves its bodies: forces, explosions, gravity, kinematic sweeps,
 * frozen rotation, stale handles and repeatability. The tests share one pattern: build bodies with
 * the fixture's helpers, queue forces or moves, advance by fixed steps and read back pose and
 * velocity. Forces and moves act in the next step, so several tests read state both before and
 * after it. Tolerances leave room for the solver, while exact comparisons mark values that must
 * not change at all.
 */
#include <gtest/gtest.h>

#include "engine/physics/tests/fixture.h"

namespace engine::physics::testing {
namespace {

using PhysicsDynamics = PhysicsTest;

TEST_F(PhysicsDynamics, ForceModesChangeVelocityByTheirRules) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected;
  };
  // Force is scaled by step time and divided by mass: 300 × 0.02 / 2 = 3. Impulse is divided by
  // mass alone, 300 / 4 = 75, and VelocityChange ignores both, so mass 4 still gains 300.
  for (Case c : {Case{ForceMode::Force, 1, 6}, Case{ForceMode::Force, 2, 3}, Case{ForceMode::Impulse, 1, 300},
                 Case{ForceMode::Impulse, 4, 75}, Case{ForceMode::VelocityChange, 4, 300}}) {
    Made m = make(Motion::Dynamic, {0, 0, 0}, sphere(0.5f), false, 0, c.mass);
    world.setUseGravity(m.body, false);
    world.addForce(m.body, {300, 0, 0}, c.mode);
    EXPECT_EQ(world.velocity(m.body), Vec3::zero()) << "acts in the step";
    world.step(kStep);
    EXPECT_NEAR(world.velocity(m.body).x, c.expected, 1e-3f) << int(c.mode) << " mass " << c.mass;
    // No force is added before this second step, so a force left in the queue would show as
    // doubled velocity.
    world.step(kStep);
    EXPECT_NEAR(world.velocity(m.body).x, c.expected, 1e-3f) << "a force lasts one step only";
    // The next case puts its body at the origin too, and the two would overlap if this one stayed.
    world.destroyBody(m.body);
  }
}

// Both the impulse and the set velocity must be dropped: a kinematic body moves by its pose or by
// movePosition, not by velocity.
TEST_F(PhysicsDynamics, ForcesOnNonDynamicBodiesDoNothing) {
  Made k = make(Motion::Kinematic, {0, 0, 0}, sphere(0.5f));
  world.addForce(k.body, {300, 0, 0}, ForceMode::Impulse);
  world.setVelocity(k.body, {1, 0, 0});
  steps(2);
  EXPECT_EQ(world.pose(k.body).position, Vec3::zero());
  EXPECT_EQ(world.velocity(k.body), Vec3::zero());
}

TEST_F(PhysicsDynamics, ExplosionPushesAwayAndUpwardAndNotBeyondItsRadius) {
  Made near = make(Motion::Dynamic, {3, 0, 0}, sphere(0.5f));
  Made far = make(Motion::Dynamic, {-9, 0, 0}, sphere(0.5f));
  // The centre is 10.5 away but the surface only 10, so this also pins down that the radius is
  // measured to the body's centre.
  Made outside = make(Motion::Dynamic, {0, 0, 10.5f}, sphere(0.5f));
  for (Made m : {near, far, outside}) {
    world.setUseGravity(m.body, false);
    // The upward value 3 lowers the point the push comes from, not the point the falloff is
    // measured from. With mass 1 the impulse equals the change in velocity.
    world.addExplosionForce(m.body, 5, {0, 0, 0}, 10, 3, ForceMode::Impulse);
  }
  world.step(kStep);
  Vec3 vNear = world.velocity(near.body), vFar = world.velocity(far.body);
  // Pushed from (0, -3, 0): along (3, 3, 0) for the near body, with 5 × (1 − 3/10).
  EXPECT_NEAR(vNear.x, 3.5f / std::sqrt(2.0f), 1e-3f);
  EXPECT_NEAR(vNear.y, 3.5f / std::sqrt(2.0f), 1e-3f);
  EXPECT_NEAR(vNear.z, 0, 1e-4f);
  EXPECT_LT(vFar.x, 0);
  EXPECT_GT(vFar.y, 0);
  // 5 × (1 − 9/10) = 0.5, whatever the direction of the push.
  EXPECT_NEAR(vFar.length(), 0.5f, 1e-3f) << "falls off linearly";
  EXPECT_EQ(world.velocity(outside.body), Vec3::zero());

  world.addExplosionForce(outside.body, 5, {0, 0, 0}, 0, 0, ForceMode::VelocityChange);
  world.step(kStep);
  EXPECT_NEAR(world.velocity(outside.body).z, 5, 1e-3f) << "radius 0 pushes at any distance";
}

TEST_F(PhysicsDynamics, KinematicBodyStaysPutUntilMadeDynamicThenFalls) {
  Made m = make(Motion::Kinematic, {0, 5, 0}, capsule(0.3f, 1.8f));
  steps(25);
  EXPECT_EQ(world.pose(m.body).position, (Vec3{0, 5, 0}));
  world.setMotion(m.body, Motion::Dynamic);
  steps(25);  // half a second: 9.81 / 2 × 0.25 ≈ 1.2 down
  EXPECT_NEAR(world.pose(m.body).position.y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
  // Half a second of gravity gives about 4.9 downwards; −4 leaves room for damping and step error.
  EXPECT_LT(world.velocity(m.body).y, -4);
  world.setMotion(m.body, Motion::Kinematic);
  float y = world.pose(m.body).position.y;
  steps(10);
  // Exact equality on purpose: turning kinematic must drop the falling speed at once, with no last
  // bit of drift.
  EXPECT_EQ(world.pose(m.body).position.y, y);
}

TEST_F(PhysicsDynamics, DynamicBodyComesToRestOnTheGround) {
  ground();
  Made box1 = make(Motion::Dynamic, {0, 2, 0}, box({0.5f, 0.5f, 0.5f}));
  // Four seconds, ample for a 1.5 drop and for the contact to settle. The ground's top is at y =
  // 0, so the box rests with its centre at its half height, 0.5.
  steps(200);
  EXPECT_NEAR(world.pose(box1.body).position.y, 0.5f, 0.05f);
  EXPECT_LT(world.velocity(box1.body).length(), 0.05f);
}

TEST_F(PhysicsDynamics, MovePositionHappensInTheStep) {
  Made k = make(Motion::Kinematic, {0, 0, 0}, box({0.5f, 0.5f, 0.5f}));
  Made d = make(Motion::Dynamic, {0, 0, 5}, sphere(0.5f));
  world.setUseGravity(d.body, false);
  world.movePosition(k.body, {1, 0, 0});
  world.movePosition(d.body, {0, 0, 6});
  EXPECT_EQ(world.pose(k.body).position, Vec3::zero());
  world.step(kStep);
  EXPECT_NEAR(world.pose(k.body).position.x, 1, 1e-5f);
  // One unit within one step of 0.02 s is a velocity of 50. The next step has no new target, so it
  // must fall back to 0.
  EXPECT_NEAR(world.velocity(k.body).x, 1 / kStep, 0.01f) << "a kinematic sweep has a velocity";
  EXPECT_NEAR(world.pose(d.body).position.z, 6, 1e-5f);
  world.step(kStep);
  EXPECT_NEAR(world.velocity(k.body).x, 0, 1e-4f);
  // setPose covers a far greater distance than the sweep did, yet must not turn it into velocity,
  // or touching bodies would be flung away.
  world.setPose(k.body, {{5, 0, 0}, {}});
  world.step(kStep);
  EXPECT_NEAR(world.velocity(k.body).x, 0, 1e-4f) << "a teleport is no sweep";
}

TEST_F(PhysicsDynamics, KinematicSweepPushesDynamicBodies) {
  ground();
  Made pusher = make(Motion::Kinematic, {0, 1, 0}, box({0.5f, 1, 0.5f}));
  Made crate = make(Motion::Dynamic, {1.6f, 0.5f, 0}, box({0.5f, 0.5f, 0.5f}));
  for (int i = 1; i <= 50; ++i) {
    // Small moves of 0.04 close the 0.6 gap and then push by contact. The pusher ends at x = 2
    // with its face at 2.5, so a crate that was really pushed has its centre near 3.
    world.movePosition(pusher.body, {0.04f * float(i), 1, 0});
    world.step(kStep);
  }
  EXPECT_GT(world.pose(crate.body).position.x, 2.5f);
}

TEST_F(PhysicsDynamics, FrozenRotationAndNoGravity) {
  ground();
  // A tall box tipped by an off-centre push turns unless its rotation is frozen.
  Made free = make(Motion::Dynamic, {0, 1, 0}, box({0.2f, 1, 0.2f}));
  Made frozen = make(Motion::Dynamic, {5, 1, 0}, box({0.2f, 1, 0.2f}));
  world.setFreezeRotation(frozen.body, true);
  Made floating = make(Motion::Dynamic, {10, 3, 0}, sphere(0.5f));
  world.setUseGravity(floating.body, false);
  for (int i = 0; i < 30; ++i) {
    // Added anew in each pass because a force is spent by the step that follows it.
    world.addForce(free.body, {30, 0, 0});
    world.addForce(frozen.body, {30, 0, 0});
    world.step(kStep);
  }
  steps(20);
  EXPECT_GT(angle(world.pose(free.body).rotation, Quat::identity()), 5);
  EXPECT_NEAR(angle(world.pose(frozen.body).rotation, Quat::identity()), 0, 0.01f);
  EXPECT_EQ(world.pose(floating.body).position, (Vec3{10, 3, 0}));
}

TEST_F(PhysicsDynamics, StaleHandlesReadAsNone) {
  Made m = make(Motion::Dynamic, {0, 0, 0}, sphere(0.5f));
  world.destroyBody(m.body);
  Made reused = make(Motion::Dynamic, {1, 2, 3}, sphere(0.5f));
  // Without this the test would prove nothing: the old handle must be refused although its slot is
  // occupied again, so validity cannot rest on the slot number alone.
  ASSERT_EQ(reused.body.slot, m.body.slot) << "the slot is reused";
  EXPECT_FALSE(world.isValid(m.body));
  EXPECT_FALSE(world.isValid(m.collider));
  EXPECT_EQ(world.pose(m.body).position, Vec3::zero());
  // These calls through the old handles must not reach the new body in the same slot; the checks
  // after the step look for a changed motion, sideways velocity or a lost collider.
  world.addForce(m.body, {1000, 0, 0}, ForceMode::VelocityChange);
  world.setMotion(m.body, Motion::Static);
  world.removeCollider(m.collider);
  EXPECT_FALSE(world.addCollider(m.body, {}));
  world.step(kStep);
  EXPECT_EQ(world.motion(reused.body), Motion::Dynamic);
  EXPECT_NEAR(world.velocity(reused.body).x, 0, 1e-6f);
  EXPECT_TRUE(world.isValid(reused.collider));
}

// Builds and runs the same scene in two separate worlds and compares the floats exactly, so any
// dependence on addresses, leftover state or unordered iteration shows up.
TEST_F(PhysicsDynamics, SameScriptSameResults) {
  auto run = [](PhysicsWorld& w) {
    BodyDesc g;
    BodyId ground = w.createBody(g);
    w.addCollider(ground, {box({30, 0.5f, 30}, {0, -0.5f, 0}), false, 0, 0});
    std::vector<BodyId> bodies;
    for (int i = 0; i < 40; ++i) {
      BodyDesc d;
      d.motion = Motion::Dynamic;
      // Five columns by three rows, close enough for the bodies to collide as they fall; position
      // repeats after 15 bodies, 9 units higher. Boxes alternate with capsules along changing axes
      // to exercise different contact pairs.
      d.pose = {{float(i % 5) * 0.7f, 1 + float(i) * 0.6f, float(i % 3) * 0.4f},
                Quat::euler(0, float(i) * 13, 0)};
      BodyId b = w.createBody(d);
      w.addCollider(b, {i % 2 ? box({0.3f, 0.3f, 0.3f}) : capsule(0.25f, 1, i % 3), false, 0, 0});
      bodies.push_back(b);
    }
    for (int s = 0; s < 150; ++s) {
      if (s == 40) w.addExplosionForce(bodies[7], 20, {0, 0, 0}, 15, 1, ForceMode::Impulse);
      w.step(kStep);
    }
    std::vector<float> state;
    for (BodyId b : bodies) {
      Pose p = w.pose(b);
      state.insert(state.end(), {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.w});
    }
    return state;
  };
  PhysicsWorld a, b;
  EXPECT_EQ(run(a), run(b));
}

}  // namespace
}  // namespace engine::physics::testing
