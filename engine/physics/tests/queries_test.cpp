/*
 * Checks what raycasts and sphere overlaps report: which colliders, in what order, at what
 * distance and under which filter. Most scenes line colliders up along z from the origin, so an
 * expected distance is simply the centre minus the half depth. Apart from the last test, nothing
 * is stepped, so dynamic bodies stay where they were made and queries must see colliders as soon
 * as they are added.
 */
#include <gtest/gtest.h>

#include "engine/physics/tests/fixture.h"

namespace engine::physics::testing {
namespace {

using PhysicsQueries = PhysicsTest;

TEST_F(PhysicsQueries, RayThatMissesEndsAtNothing) {
  make(Motion::Static, {0, 0, 10}, box({1, 1, 1}));
  EXPECT_FALSE(world.raycast({0, 0, 0}, {1, 0, 0}, 100));
  // The ray is clear in direction but 0.1 too short, which separates the length check from the
  // direction check above.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 8.9f)) << "the box starts at 9";
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 100)) << "zero direction";
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, -1));
  EXPECT_TRUE(world.raycastAll({0, 0, 0}, {1, 0, 0}, 100).empty());
}

TEST_F(PhysicsQueries, RayStopsAtTheFirstColliderWithPointNormalAndDistance) {
  Made wall = make(Motion::Static, {0, 0, 5}, box({2, 2, 0.5f}));
  make(Motion::Kinematic, {0, 0, 10}, capsule(0.5f, 2));
  // The direction has length 2 on purpose: the distance must still come out as 5 − 0.5 = 4.5 world
  // units, not half of it.
  auto hit = world.raycast({0, 0, 0}, {0, 0, 2}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, wall.collider);
  EXPECT_EQ(hit->body, wall.body);
  EXPECT_EQ(hit->colliderUser, world.user(wall.collider));
  EXPECT_EQ(hit->bodyUser, world.user(wall.body));
  EXPECT_NEAR(hit->distance, 4.5f, 0.01f);
  EXPECT_NEAR(hit->point.z, 4.5f, 0.01f);
  // The normal points back against the ray, out of the wall.
  EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
}

TEST_F(PhysicsQueries, AllHitsFindsEveryColliderNearestFirst) {
  // Made far to near, so that creation order cannot pass for distance order.
  std::vector<ColliderId> expected;
  for (int i = 6; i >= 1; --i) {
    // Alternating static spheres and dynamic boxes mixes shapes and motions, so an order that
    // follows either kind would fail as well.
    Made m = i % 2 ? make(Motion::Static, {0, 0, 4.0f * i}, sphere(0.5f))
                   : make(Motion::Dynamic, {0, 0, 4.0f * i}, box({0.5f, 0.5f, 0.5f}));
    expected.insert(expected.begin(), m.collider);
  }
  make(Motion::Static, {3, 0, 8}, box({0.5f, 0.5f, 0.5f}));  // beside the ray
  auto hits = world.raycastAll({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_EQ(hits.size(), expected.size());
  for (size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].collider, expected[i]) << i;
    // Centres lie at 4, 8, 12 and so on with a half depth of 0.5, so the fronts are at 3.5, 7.5,
    // 11.5. A ray of length 10 therefore meets two.
    EXPECT_NEAR(hits[i].distance, 4.0f * float(i + 1) - 0.5f, 0.01f) << i;
    EXPECT_NEAR(hits[i].point.z, hits[i].distance, 1e-4f);
  }
  EXPECT_EQ(world.raycastAll({0, 0, 0}, {0, 0, 1}, 10).size(), 2u) << "the length bounds it";
}

TEST_F(PhysicsQueries, ChildCollidersOfOneBodyAreHitSeparately) {
  BodyDesc b;
  b.motion = Motion::Kinematic;
  b.pose.position = {0, 0, 10};
  BodyId body = world.createBody(b);
  // The farther collider is added first, so the order of adding cannot pass for distance. Offsets
  // add to the body's position: the back face is at 10 + 2 − 0.25 = 11.75 and the sphere's front
  // at 10 − 2 − 0.5 = 7.5.
  ColliderId back = world.addCollider(body, {box({1, 1, 0.25f}, {0, 0, 2}), false, 0, 1});
  ColliderId front = world.addCollider(body, {sphere(0.5f, {0, 0, -2}), false, 0, 2});
  auto hits = world.raycastAll({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, front);
  EXPECT_EQ(hits[1].collider, back);
  EXPECT_EQ(hits[0].body, body);
  EXPECT_NEAR(hits[1].distance, 11.75f, 0.01f);
}

TEST_F(PhysicsQueries, LayerTwoIsSkippedByDefaultAndOtherLayersFilterOnTheMask) {
  Made ignored = make(Motion::Static, {0, 0, 3}, box({1, 1, 0.1f}), false, kIgnoreRaycastLayer);
  Made layer5 = make(Motion::Static, {0, 0, 6}, box({1, 1, 0.1f}), false, 5);
  auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, layer5.collider);
  auto all = world.raycast({0, 0, 0}, {0, 0, 1}, 100, {kAllLayers, true});
  ASSERT_TRUE(all);
  EXPECT_EQ(all->collider, ignored.collider);
  // Clearing bit 5 hides the farther box, and the default mask already leaves out the nearer one,
  // so nothing remains.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, {kDefaultRaycastLayers & ~(1u << 5), true}));
}

TEST_F(PhysicsQueries, TriggersAreSeenOnlyWhenTheFilterSaysSo) {
  Made trigger = make(Motion::Static, {0, 0, 3}, box({1, 1, 0.5f}), true);
  Made solid = make(Motion::Static, {0, 0, 6}, box({1, 1, 0.5f}));
  EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 100, {kDefaultRaycastLayers, true})->collider,
            trigger.collider);
  EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 100, {kDefaultRaycastLayers, false})->collider,
            solid.collider);
  // The second filter value decides on triggers for overlaps as for rays; with no filter given,
  // the trigger is found.
  EXPECT_EQ(world.overlapSphere({0, 0, 3}, 0.1f, {kAllLayers, false}).size(), 0u);
  EXPECT_EQ(world.overlapSphere({0, 0, 3}, 0.1f).size(), 1u);
}

TEST_F(PhysicsQueries, ColliderAroundTheRayStartIsNotHit) {
  // A muzzle inside the shooter's own capsule must not hit the shooter.
  make(Motion::Dynamic, {0, 1, 0}, capsule(0.5f, 2));
  Made target = make(Motion::Static, {0, 1, 10}, box({1, 1, 1}));
  // The start lies within the capsule's radius of 0.5, so the ray leaves through its surface from
  // inside, and that exit must not count as a hit either.
  auto hit = world.raycast({0, 1.2f, 0.1f}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, target.collider);
  EXPECT_EQ(world.raycastAll({0, 1.2f, 0.1f}, {0, 0, 1}, 100).size(), 1u);
}

TEST_F(PhysicsQueries, DisabledAndRemovedCollidersAreNotSeen) {
  Made a = make(Motion::Static, {0, 0, 3}, box({1, 1, 0.5f}));
  Made b = make(Motion::Static, {0, 0, 6}, box({1, 1, 0.5f}));
  world.setEnabled(a.collider, false);
  EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 100)->collider, b.collider);
  world.removeCollider(b.collider);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 100));
  // Disabling keeps the collider and its handle, so it can return; removal ends the handle for
  // good.
  world.setEnabled(a.collider, true);
  EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 100)->collider, a.collider);
  EXPECT_FALSE(world.isValid(b.collider));
}

TEST_F(PhysicsQueries, SphereOverlapFindsExactlyWhatOverlaps) {
  Made inside = make(Motion::Static, {0, 0, 0}, box({0.5f, 0.5f, 0.5f}));
  // Its bounds reach into the sphere's bounds, the box itself stays 0.32 outside.
  make(Motion::Static, {2.6f, 2.6f, 0}, box({0.25f, 0.25f, 0.25f}));
  Made touching = make(Motion::Kinematic, {0, 0, 4}, sphere(1));  // 3 from the centre to its surface
  // Axis 0 lays the capsule along x, so its end reaches to −2.5 and into the sphere. Upright at
  // the same place it would reach only to −3.
  Made capsuleEnd = make(Motion::Dynamic, {-3.5f, 0, 0}, capsule(0.5f, 2, 0));
  make(Motion::Static, {0, 0, -4.1f}, sphere(1));  // 0.1 beyond
  // Unlike a ray, an overlap without a filter does find this layer.
  Made ignoreLayer = make(Motion::Static, {0, 3, 0}, sphere(0.2f), false, kIgnoreRaycastLayer);
  auto hits = world.overlapSphere({0, 0, 0}, 3);
  std::vector<ColliderId> ids;
  for (const auto& h : hits) ids.push_back(h.collider);
  // The list is compared in order, and that order is the order of creation, not of distance.
  EXPECT_EQ(ids, (std::vector<ColliderId>{inside.collider, touching.collider, capsuleEnd.collider,
                                          ignoreLayer.collider}));
  EXPECT_EQ(hits[1].body, touching.body);
  EXPECT_TRUE(world.overlapSphere({0, 0, 0}, -1).empty());
}

TEST_F(PhysicsQueries, QueriesSeeBodiesWhereTheyAreNow) {
  Made falling = make(Motion::Dynamic, {0, 10, 0}, sphere(0.5f));
  steps(50);
  float y = world.pose(falling.body).position.y;
  // One second of falling takes it about 4.9 down from 10; this makes sure it has left its start
  // before the ray is aimed at the new height.
  ASSERT_LT(y, 6);
  auto hit = world.raycast({0, y, -5}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, falling.collider);
  world.setPose(falling.body, {{20, 0, 0}, {}});
  // No step runs after setPose, so the query must see the moved body at once and no longer find it
  // at the old place.
  EXPECT_FALSE(world.raycast({0, y, -5}, {0, 0, 1}, 10));
  EXPECT_EQ(world.overlapSphere({20, 0, 0}, 0.1f).size(), 1u);
}

}  // namespace
}  // namespace engine::physics::testing
