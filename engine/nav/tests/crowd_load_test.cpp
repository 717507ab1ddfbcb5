// Hundreds of enemies renewing their destination five times a second, as the game's enemies do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/tests/street_fixture.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Detour's path queue serves a few searches per update, and asking again drops an agent's place
// in it. Renewing every destination five times a second that way leaves most agents of a long
// street waiting for a path for good; the crowd's retargeting must keep every one of them going.
TEST(NavCrowdLoad, FiveHundredAgentsRetargetedFiveTimesASecondAllKeepMoving) {
  auto baked = bakeNavMesh(nav_test::street(), {});
  ASSERT_TRUE(baked) << baked.error();
  auto mesh = std::make_shared<const NavMesh>(std::move(*baked));
  NavCrowd crowd(mesh, 512);

  // Five ranks of 100 along the whole street.
  NavAgentParams params;
  params.speed = 3.0f;
  params.stoppingDistance = 1.0f;
  std::vector<NavAgentId> ids;
  for (int i = 0; i < 500; ++i) {
    ids.push_back(crowd.add(
        {10.0f + static_cast<float>(i / 5) * 13.5f, 0, -8.0f + static_cast<float>(i % 5) * 4.0f}, params));
  }

  // The prey paces the middle of the street. Each agent thinks on its own 0.2 s tick, the ticks
  // spread over the frames as the enemies' are.
  constexpr int kTickFrames = 12;
  constexpr float kWarmUp = 10, kEnd = 25, kWindow = 5;
  std::vector<float> pendingSince(ids.size(), kWarmUp), longestPending(ids.size(), 0);
  std::vector<Vec3> windowStart(ids.size());
  std::vector<int> idleWindows(ids.size(), 0);
  float nextWindow = kWarmUp;
  for (int f = 0; static_cast<float>(f) * kFrame < kEnd; ++f) {
    float t = static_cast<float>(f) * kFrame;
    Vec3 prey{700.0f + 30.0f * std::sin(t * 0.2f), 0, 3.0f * std::sin(t * 0.5f)};
    for (std::size_t i = 0; i < ids.size(); ++i)
      if ((f + static_cast<int>(i)) % kTickFrames == 0) crowd.setDestination(ids[i], prey);
    crowd.update(kFrame);
    if (t < kWarmUp) continue;

    bool windowEnds = t >= nextWindow;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      Vec3 p = crowd.position(ids[i]);
      if (!crowd.pathPending(ids[i])) pendingSince[i] = t;
      longestPending[i] = std::max(longestPending[i], t - pendingSince[i]);
      // Each window of 5 s, an agent covers a unit or more, or stands with the pack at the prey.
      if (windowEnds) {
        if (t > kWarmUp && distance(p, windowStart[i]) < 1.0f && distance(p, prey) > 20.0f) ++idleWindows[i];
        windowStart[i] = p;
      }
    }
    if (windowEnds) nextWindow += kWindow;
  }

  int starved = 0, idle = 0, waiting = 0, lost = 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    Vec3 p = crowd.position(ids[i]), v = crowd.velocity(ids[i]);
    lost += !(std::isfinite(p.x + p.y + p.z + v.x + v.y + v.z) && crowd.isOnMesh(ids[i]));
    starved += longestPending[i] > 2.0f;
    idle += idleWindows[i] > 0;
    waiting += crowd.pathPending(ids[i]);
  }
  EXPECT_EQ(starved, 0) << "agents waiting over 2 s for a path; longest "
                        << *std::max_element(longestPending.begin(), longestPending.end()) << " s";
  EXPECT_EQ(idle, 0) << "agents that stood still for 5 s away from the prey";
  EXPECT_EQ(waiting, 0) << "agents still waiting for a path at the end";
  EXPECT_EQ(lost, 0) << "agents off the mesh or at no finite place (halted agents among moving ones)";
  // Most renewed destinations were followed by stretching paths, not by new searches.
  const NavCrowdStats& s = crowd.stats();
  EXPECT_GT(s.adjustments, 10 * s.pathSearches) << s.pathSearches << " searches";
}

}  // namespace
}  // namespace engine
