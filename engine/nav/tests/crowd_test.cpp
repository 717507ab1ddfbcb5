#include "engine/nav/nav_crowd.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/nav_bake.h"
#include "engine/nav/tests/street_fixture.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<const NavMesh> bake(const NavGeometry& g) {
  auto r = bakeNavMesh(g, {});
  EXPECT_TRUE(r) << r.error();
  return std::make_shared<const NavMesh>(r ? std::move(*r) : NavMesh{});
}

// 30 x 20 of ground with a 4 x 4 block in the middle.
std::shared_ptr<const NavMesh> yardWithBlock() {
  NavGeometry g;
  nav_test::addGround(g, 30, 20);
  g.addBox({15, 1, 0}, {2, 1, 2});
  return bake(g);
}

float flat(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// Runs frames until the agent is within `tol` of `where` (false after `seconds`).
bool walkUntilNear(NavCrowd& crowd, NavAgentId id, Vec3 where, float tol, float seconds) {
  for (float t = 0; t < seconds; t += kFrame) {
    crowd.update(kFrame);
    if (flat(crowd.position(id), where) < tol) return true;
  }
  return false;
}

TEST(NavCrowd, AgentWalksRoundABoxAndStopsAtItsDestination) {
  NavCrowd crowd(yardWithBlock());
  NavAgentId id = crowd.add({8, 0, 0}, {});
  ASSERT_TRUE(crowd.isOnMesh(id));
  ASSERT_TRUE(crowd.setDestination(id, {22, 0, 0}));
  float widest = 0;
  for (float t = 0; t < 12; t += kFrame) {
    crowd.update(kFrame);
    Vec3 p = crowd.position(id);
    widest = std::max(widest, std::fabs(p.z));
    // Never inside the block, nor closer to its sides than the agent's radius allows (less a cell).
    bool inside = std::fabs(p.x - 15) < 2.2f && std::fabs(p.z) < 2.2f;
    ASSERT_FALSE(inside) << "at " << p.x << "," << p.z << " after " << t << " s";
    EXPECT_LE(crowd.velocity(id).length(), 3.5f + 1e-3f);
  }
  EXPECT_GT(widest, 2.2f);  // it went round
  Vec3 end = crowd.position(id);
  EXPECT_LT(flat(end, {22, 0, 0}), 0.1f);
  EXPECT_NEAR(end.y, 0.0f, 0.25f);
  EXPECT_EQ(crowd.velocity(id), Vec3{});
  crowd.update(kFrame);
  EXPECT_EQ(crowd.position(id), end);  // and stays there
  EXPECT_LT(crowd.remainingDistance(id), 0.1f);
}

TEST(NavCrowd, StoppedAgentKeepsItsDestinationAndWalksOnWhenResumed) {
  NavCrowd crowd(yardWithBlock());
  NavAgentId id = crowd.add({3, 0, 6}, {});
  crowd.setDestination(id, {27, 0, 6});
  for (int i = 0; i < 60; ++i) crowd.update(kFrame);
  ASSERT_GT(crowd.velocity(id).length(), 1.0f);

  crowd.setStopped(id, true);
  EXPECT_TRUE(crowd.isStopped(id));
  EXPECT_EQ(crowd.velocity(id), Vec3{});  // halts at once
  Vec3 held = crowd.position(id);
  // A new destination while stopped is taken but not walked to.
  crowd.setDestination(id, {27, 0, -6});
  for (int i = 0; i < 60; ++i) crowd.update(kFrame);
  EXPECT_LT(flat(crowd.position(id), held), 1e-3f);
  EXPECT_EQ(crowd.velocity(id), Vec3{});
  ASSERT_TRUE(crowd.destination(id));
  EXPECT_LT(flat(*crowd.destination(id), {27, 0, -6}), 1e-3f);

  crowd.setStopped(id, false);
  EXPECT_TRUE(walkUntilNear(crowd, id, {27, 0, -6}, 0.1f, 10));
}

TEST(NavCrowd, DestinationOffTheMeshIsTheNearestPointOnIt) {
  NavCrowd crowd(yardWithBlock());
  NavAgentId id = crowd.add({5, 0, 0}, {});
  ASSERT_TRUE(crowd.setDestination(id, {10, 3, 40}));  // far beyond the yard's edge at z = 10
  auto d = crowd.destination(id);
  ASSERT_TRUE(d);
  EXPECT_NEAR(d->x, 10, 0.01f);
  EXPECT_NEAR(d->z, 10 - 0.5f, 0.31f);  // the edge, less the agent radius
  // Walls keep its centre a little off the edge; it gets as close as it can and halts there.
  EXPECT_TRUE(walkUntilNear(crowd, id, *d, 0.6f, 10));
  for (int i = 0; i < 180; ++i) crowd.update(kFrame);
  EXPECT_EQ(crowd.velocity(id), Vec3{});
  EXPECT_LT(flat(crowd.position(id), *d), 0.6f);
}

TEST(NavCrowd, StoppingDistanceHaltsShortOfTheDestination) {
  NavCrowd crowd(yardWithBlock());
  NavAgentParams p;
  p.stoppingDistance = 2;
  NavAgentId id = crowd.add({3, 0, -6}, p);
  crowd.setDestination(id, {25, 0, -6});
  for (float t = 0; t < 10; t += kFrame) crowd.update(kFrame);
  float left = flat(crowd.position(id), {25, 0, -6});
  EXPECT_LE(left, 2.0f);
  EXPECT_GT(left, 1.7f);  // not far past the point where it stopped
  EXPECT_EQ(crowd.velocity(id), Vec3{});
  // The destination walking away brings it after it again.
  crowd.setDestination(id, {28, 0, -6});
  EXPECT_TRUE(walkUntilNear(crowd, id, {26, 0, -6}, 0.2f, 5));
}

TEST(NavCrowd, SpeedChangesTakeEffectAndNothingMovesWithoutTime) {
  NavCrowd crowd(yardWithBlock());
  NavAgentId id = crowd.add({2, 0, 8}, {});
  crowd.setDestination(id, {28, 0, 8});
  for (int i = 0; i < 10; ++i) crowd.update(0);
  EXPECT_EQ(crowd.position(id).x, crowd.position(id).x);
  Vec3 before = crowd.position(id);
  crowd.update(0);
  crowd.update(-1);
  EXPECT_EQ(crowd.position(id), before);

  NavAgentParams slow;
  slow.speed = 0.4f;
  crowd.setParams(id, slow);
  for (int i = 0; i < 120; ++i) crowd.update(kFrame);
  EXPECT_NEAR(crowd.velocity(id).length(), 0.4f, 0.01f);
  EXPECT_NEAR(crowd.position(id).x - before.x, 0.8f, 0.1f);  // two seconds at 0.4
  EXPECT_EQ(crowd.params(id).speed, 0.4f);
}

TEST(NavCrowd, RemovedAgentsStayDeadAndTheCrowdGrowsPastItsCapacity) {
  NavCrowd crowd(yardWithBlock(), 4);
  std::vector<NavAgentId> ids;
  for (int i = 0; i < 12; ++i)
    ids.push_back(crowd.add({2.0f + static_cast<float>(i % 4) * 1.5f, 0, -6.0f + (i / 4) * 1.5f}, {}));
  EXPECT_EQ(crowd.size(), 12);
  for (NavAgentId id : ids) {
    EXPECT_TRUE(crowd.isOnMesh(id));
    crowd.setDestination(id, {26, 0, 0});
  }
  NavAgentId gone = ids[3];
  crowd.remove(gone);
  EXPECT_FALSE(crowd.contains(gone));
  EXPECT_EQ(crowd.position(gone), Vec3{});
  EXPECT_FALSE(crowd.setDestination(gone, {1, 0, 1}));
  NavAgentId reused = crowd.add({4, 0, 4}, {});
  EXPECT_EQ(reused.slot, gone.slot);
  EXPECT_FALSE(crowd.contains(gone));  // same slot, new generation
  EXPECT_TRUE(crowd.contains(reused));
  crowd.remove(gone);  // removing a dead id again does nothing
  EXPECT_TRUE(crowd.contains(reused));

  for (float t = 0; t < 15; t += kFrame) crowd.update(kFrame);
  for (NavAgentId id : ids)
    if (id != gone) {
      EXPECT_LT(flat(crowd.position(id), {26, 0, 0}), 4.0f);
    }
}

TEST(NavCrowd, EmptyMeshHoldsAgentsStill) {
  NavCrowd crowd(std::make_shared<const NavMesh>());
  NavAgentId id = crowd.add({1, 2, 3}, {});
  EXPECT_TRUE(crowd.contains(id));
  EXPECT_FALSE(crowd.isOnMesh(id));
  EXPECT_FALSE(crowd.setDestination(id, {5, 0, 0}));
  crowd.update(kFrame);
  EXPECT_EQ(crowd.position(id), Vec3(1, 2, 3));
}

// The same calls give the same crowd, to the bit.
TEST(NavCrowd, RunsAreDeterministic) {
  auto mesh = yardWithBlock();
  auto run = [&] {
    NavCrowd crowd(mesh);
    std::vector<NavAgentId> ids;
    for (int i = 0; i < 20; ++i) ids.push_back(crowd.add({3.0f + (i % 5), 0, -8.0f + (i / 5) * 4.0f}, {}));
    for (int f = 0; f < 300; ++f) {
      if (f % 12 == 0)
        for (NavAgentId id : ids) crowd.setDestination(id, {20.0f + std::sin(f * 0.01f) * 5, 0, 2});
      crowd.update(kFrame);
    }
    std::vector<Vec3> out;
    for (NavAgentId id : ids) out.push_back(crowd.position(id));
    return out;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace engine
