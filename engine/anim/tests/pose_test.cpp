#include <gtest/gtest.h>

#include <cstring>

#include "engine/anim/pose.h"
#include "sample_controllers.h"

namespace engine::anim {
namespace {

void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Pose, SamplesKeysLinearlyAndHoldsOutsideThem) {
  std::vector<PositionKey> keys = {
      {0.5f, {0, 0, 0}}, {1.0f, {2, 0, 0}}, {1.0f, {5, 0, 0}}, {2.0f, {5, 4, 0}}};
  expectNear(samplePosition(keys, 0.0f), {0, 0, 0});
  expectNear(samplePosition(keys, 0.75f), {1, 0, 0});
  expectNear(samplePosition(keys, 1.0f), {5, 0, 0});  // two keys at one time: a jump
  expectNear(samplePosition(keys, 1.5f), {5, 2, 0});
  expectNear(samplePosition(keys, 9.0f), {5, 4, 0});

  std::vector<RotationKey> turn = {{0, Quat::euler(0, 0, 0)}, {1, Quat::euler(0, 90, 0)}};
  EXPECT_NEAR(sampleRotation(turn, 0.5f).eulerAngles().y, 45.0f, 1e-3f);
}

// A track's arcs worked out once as it is read give slerp's turns bit for bit: far apart, close by (a
// straight mix) and the longer way round (the next key negated).
TEST(Pose, PreparedTurnsAreSlerpsBitForBit) {
  std::vector<RotationKey> keys = {{0, Quat::euler(0, 0, 0)},     {1, Quat::euler(10, 120, 0)},
                                   {2, Quat::euler(10, 121, 0)},  {3, Quat{0, -0.5f, 0, -0.8660254f}},
                                   {4, Quat::euler(-40, 70, 25)}, {4, Quat::euler(5, 5, 5)}};
  std::vector<RotationKey> prepared = keys;
  prepareTurns(prepared);
  auto same = [](Quat a, Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (float t = -0.5f; t <= 4.5f; t += 0.01f)
    EXPECT_TRUE(same(sampleRotation(prepared, t), sampleRotation(keys, t))) << "at " << t;
}

TEST(Pose, TrackTimeWrapsLoopingStatesAndHoldsOthers) {
  StateDef loop{"L", 2, true, 1, {}};
  StateDef once{"O", 2, false, 1, {}};
  EXPECT_FLOAT_EQ(trackTime(loop, 5.0), 1.0f);
  EXPECT_FLOAT_EQ(trackTime(once, 5.0), 2.0f);
  EXPECT_FLOAT_EQ(trackTime(once, 0.5), 0.5f);
}

TEST(Pose, LayersBlendOverTheRestPoseByWeight) {
  StateMachine m(test::load(test::kCharacter));
  const auto& targets = m.controller().targets;
  ASSERT_EQ(targets[0].path, "Body");
  std::vector<LocalPose> rest = {{{0, 0, 7}, Quat::euler(0, 10, 0)}, {{3, 3, 3}, Quat::identity()}};
  std::vector<LocalPose> out;

  // Idle animates Body's position: half-way between keys at 0.5 s; Leg has no track in Idle: rest.
  m.step(0.5);
  evaluatePose(m, rest, out);
  expectNear(out[0].position, {0, 1.5f, 0});
  EXPECT_NEAR(out[0].rotation.eulerAngles().y, 10.0f, 1e-3f);  // rotation is not animated for Body
  expectNear(out[1].position, {3, 3, 3});
  EXPECT_NEAR(angle(out[1].rotation, Quat::identity()), 0.0f, 1e-3f);

  // Layer 1 ("reload", weight 0.25) pulls Body's position a quarter of the way to (10, 1, 0).
  m.setBool("Reload", true);
  m.step(0.5);  // Idle at 1.0 s: (0, 2, 0)
  evaluatePose(m, rest, out);
  expectNear(out[0].position, {2.5f, 1.75f, 0});
  m.setLayerWeight(1, 0);
  evaluatePose(m, rest, out);
  expectNear(out[0].position, {0, 2, 0});

  // Walk (speed 2) turns the leg; Body's position is animated nowhere now, so it goes back to rest.
  m.setLayerWeight(1, 1);
  m.setBool("Reload", false);
  m.setBool("IsMove", true);
  m.step(0.0);
  m.step(0.25);  // half a play-through of Walk
  evaluatePose(m, rest, out);
  expectNear(out[0].position, {0, 0, 7});
  EXPECT_NEAR(out[1].rotation.eulerAngles().x, 45.0f, 1e-3f);
}

// Layer 0 counts fully; its turn is slerp's at weight 1 (the state's own, on the rest rotation's side of
// the sphere), whatever the rest rotation, on the near side (a plain mix), the far side (flipped) or close
// by.
TEST(Pose, FullWeightTurnsAsSlerp) {
  StateMachine m(test::load(test::kCharacter));
  m.setBool("IsMove", true);
  m.step(0.0);
  const StateDef& walk = *m.currentStateDef(0);
  ASSERT_EQ(walk.name, "Walk");
  const TrackDef& leg = walk.tracks[0];
  ASSERT_EQ(leg.target, 1);
  std::vector<LocalPose> out;
  int compared = 0;
  for (int step = 0; step < 12; ++step) {
    m.step(0.037);
    float t = trackTime(walk, m.stateTime(0));
    Quat animated = sampleRotation(leg.rotation, t);
    for (float yaw = -180; yaw <= 180; yaw += 7.5f)
      for (Quat rest : {Quat::euler(0, yaw, 0), Quat::euler(yaw, 0, 30), Quat::euler(0.01f * yaw, 0, 0),
                        Quat{-animated.x, -animated.y, -animated.z, -animated.w}, animated}) {
        evaluatePose(m, {{{}, Quat::identity()}, {{}, rest}}, out);
        Quat slerped = slerp(rest, animated, 1.0f);
        EXPECT_GT(dot(out[1].rotation, slerped), 1 - 1e-6f) << "yaw " << yaw << " at " << t;
        ++compared;
      }
  }
  EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace engine::anim
