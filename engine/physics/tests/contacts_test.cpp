/*
 * Checks which contact events the physics world reports, between which colliders and in what
 * order. The fixture class steps the world, reads the events after each step and appends them to
 * one list, which the tests compare with the whole expected sequence, so that an extra event fails
 * as surely as a missing one. Tests that look at a later phase clear the list first. Box shapes
 * here are given by half their edge lengths.
 */
#include <gtest/gtest.h>

#include "engine/physics/tests/fixture.h"

namespace engine::physics::testing {
namespace {

/// Every event of every step, in order, as (type, a, b).
class PhysicsContacts : public PhysicsTest {
 protected:
  struct Seen {
    ContactEventType type;
    ColliderId a, b;
    bool operator==(const Seen&) const = default;
    // GoogleTest finds this by argument lookup and prints slots in a failed comparison instead of
    // raw bytes.
    friend void PrintTo(const Seen& s, std::ostream* os) {
      *os << int(s.type) << ":" << s.a.slot << "-" << s.b.slot;
    }
  };
  std::vector<Seen> seen;

  // Events are gathered after each single step, so those of all n steps are kept in order. Each
  // one is also checked for the smaller id first and for user values that match its colliders.
  void run(int n) {
    for (int i = 0; i < n; ++i) {
      world.step(kStep);
      for (const ContactEvent& e : world.events()) {
        EXPECT_LT(e.a, e.b);
        EXPECT_EQ(e.userA, world.user(e.a));
        EXPECT_EQ(e.userB, world.user(e.b));
        seen.push_back({e.type, e.a, e.b});
      }
    }
  }

  // Puts the ids in the order events use, so a test may name the two colliders either way round.
  static Seen pair(ContactEventType t, ColliderId x, ColliderId y) {
    return x < y ? Seen{t, x, y} : Seen{t, y, x};
  }
};

TEST_F(PhysicsContacts, TriggerEntryIsReportedOnceForThePair) {
  Made zone = make(Motion::Static, {0, 0, 0}, box({2, 2, 2}), true);
  Made foot = make(Motion::Kinematic, {-5, 0, 0}, sphere(0.3f));
  // The foot touches the zone at x = -2 - 0.3 = -2.3, about step 27, and is clear beyond 2.3,
  // about step 73. Leaving a trigger reports nothing.
  for (int i = 1; i <= 100; ++i) {  // walks in, stays inside a while, walks out
    world.movePosition(foot.body, {-5 + 0.1f * float(i), 0, 0});
    run(1);
  }
  EXPECT_EQ(seen, (std::vector<Seen>{pair(ContactEventType::TriggerEnter, zone.collider, foot.collider)}));
}

TEST_F(PhysicsContacts, FallingIntoATriggerEntersOnceAndStaticsNeverMeet) {
  Made floor = ground();
  Made zone = make(Motion::Static, {0, 0.5f, 0}, box({2, 1, 2}), true);
  make(Motion::Static, {1, 0.5f, 0}, box({0.2f, 0.2f, 0.2f}));  // static inside a static trigger: nothing
  Made ball = make(Motion::Dynamic, {0, 4, 0}, sphere(0.25f));
  run(200);
  // The zone reaches up to 0.5 + 1 = 1.5, so the ball enters it well before it rests on the floor.
  // The zone also overlaps the floor, and that static pair must not show up.
  EXPECT_EQ(seen, (std::vector<Seen>{pair(ContactEventType::TriggerEnter, zone.collider, ball.collider),
                                     pair(ContactEventType::CollisionBegin, floor.collider, ball.collider)}))
      << "enters the trigger on the way down, then lands on the floor";
}

TEST_F(PhysicsContacts, CollisionBeginsOnceAndEndsOnce) {
  Made floor = ground();
  Made crate = make(Motion::Dynamic, {0, 1, 0}, box({0.5f, 0.5f, 0.5f}));
  run(100);
  ASSERT_EQ(seen,
            (std::vector<Seen>{pair(ContactEventType::CollisionBegin, floor.collider, crate.collider)}));
  world.setVelocity(crate.body, {0, 8, 0});
  run(100);
  EXPECT_EQ(seen, (std::vector<Seen>{pair(ContactEventType::CollisionBegin, floor.collider, crate.collider),
                                     pair(ContactEventType::CollisionEnd, floor.collider, crate.collider),
                                     pair(ContactEventType::CollisionBegin, floor.collider, crate.collider)}))
      << "thrown up, it leaves the floor and lands again";
}

TEST_F(PhysicsContacts, CollisionReportsTheChildColliderThatTouched) {
  Made floor = ground();
  BodyDesc d;
  d.motion = Motion::Dynamic;
  d.freezeRotation = true;
  d.pose.position = {0, 3, 0};
  BodyId body = world.createBody(d);
  ColliderId head = world.addCollider(body, {sphere(0.3f, {0, 1.5f, 0}), false, 0, 1});
  ColliderId feet = world.addCollider(body, {box({0.3f, 0.1f, 0.3f}, {0, -0.5f, 0}), false, 0, 2});
  // The aura reaches 2 down and so meets the floor when the body has sunk from 3 to 2, long before
  // the feet land. That puts the trigger entry first in the list.
  ColliderId aura = world.addCollider(body, {sphere(2), true, 0, 3});
  run(150);
  EXPECT_EQ(seen, (std::vector<Seen>{pair(ContactEventType::TriggerEnter, floor.collider, aura),
                                     pair(ContactEventType::CollisionBegin, floor.collider, feet)}));
  // The feet end 0.5 + 0.1 = 0.6 below the body's centre. Rotation is frozen, so the body cannot
  // topple and bring the head to the floor.
  EXPECT_NEAR(world.pose(body).position.y, 0.6f, 0.05f);
  EXPECT_EQ(world.bodyOf(head), body);
}

TEST_F(PhysicsContacts, KinematicAndStaticBodiesDoNotCollide) {
  Made wall = make(Motion::Static, {0, 0, 0}, box({1, 1, 1}));
  Made mover = make(Motion::Kinematic, {-3, 0, 0}, box({0.5f, 0.5f, 0.5f}));
  make(Motion::Kinematic, {0, 0, 0}, sphere(0.5f));
  // The mover ends at x = 0, deep inside the wall and the kinematic sphere, so both kinds of pair
  // are tried.
  for (int i = 1; i <= 30; ++i) {
    world.movePosition(mover.body, {-3 + 0.1f * float(i), 0, 0});
    run(1);
  }
  EXPECT_TRUE(seen.empty());
  EXPECT_NEAR(world.pose(mover.body).position.x, 0, 1e-5f) << "passes through";
  EXPECT_TRUE(world.isValid(wall.collider));
}

TEST_F(PhysicsContacts, RemovingOrDisablingAColliderEndsItsContactsQuietly) {
  Made floor = ground();
  Made a = make(Motion::Dynamic, {0, 0.5f, 0}, box({0.5f, 0.5f, 0.5f}));
  Made b = make(Motion::Dynamic, {3, 0.5f, 0}, box({0.5f, 0.5f, 0.5f}));
  Made zone = make(Motion::Static, {0, 0, 0}, box({10, 3, 10}), true);
  run(5);
  ASSERT_EQ(seen.size(), 4u);  // two landings, two trigger entries
  seen.clear();

  world.removeCollider(a.collider);
  world.setEnabled(b.collider, false);
  run(5);
  EXPECT_TRUE(seen.empty());

  world.setEnabled(b.collider, true);  // back where it was: a new contact and a new entry
  run(2);
  // Events of one step come sorted by their ids. The floor was made first and the zone last, so
  // the landing precedes the entry.
  EXPECT_EQ(seen, (std::vector<Seen>{pair(ContactEventType::CollisionBegin, floor.collider, b.collider),
                                     pair(ContactEventType::TriggerEnter, b.collider, zone.collider)}));
  seen.clear();
  world.destroyBody(zone.body);
  world.destroyBody(floor.body);
  run(20);
  EXPECT_TRUE(seen.empty());
  // Nothing touched the box but asked for it to move: removing the floor has to wake what rested
  // on it, or a sleeping box would hang in the air.
  EXPECT_LT(world.pose(b.body).position.y, 0.2f) << "the floor went, and the box woke up and fell";
}

TEST_F(PhysicsContacts, SleepingBodiesKeepTheirContacts) {
  ground();
  Made crate = make(Motion::Dynamic, {0, 0.5f, 0}, box({0.5f, 0.5f, 0.5f}));
  run(300);
  EXPECT_FALSE(world.isAwake(crate.body));
  // Still only the landing: falling asleep must not end the contact or begin it again.
  EXPECT_EQ(seen.size(), 1u);
  // A trigger appearing around a sleeping body still notices it.
  Made zone = make(Motion::Static, {0, 0, 0}, box({2, 2, 2}), true);
  // The crate has not moved, so the entry depends on the new trigger waking the bodies around it.
  run(2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], pair(ContactEventType::TriggerEnter, crate.collider, zone.collider));
}

}  // namespace
}  // namespace engine::physics::testing
