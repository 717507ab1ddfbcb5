#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/math.h"

namespace engine {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, YawNinetyFacesPlusXAndAnglesReadBackInRange) {
  expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), {1, 0, 0});
  expectNear(Quat::euler(0, -90, 0) * Vec3::forward(), {-1, 0, 0});
  expectNear(Quat::euler(0, -90, 0).eulerAngles(), {0, 270, 0});
  // A positive pitch looks down; an upward pitch reads between 300 and 360.
  EXPECT_LT((Quat::euler(30, 0, 0) * Vec3::forward()).y, 0);
  EXPECT_NEAR(Quat::euler(-20, 0, 0).eulerAngles().x, 340, 1e-3);
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{350, 200, 5}, Vec3{45, 300, 359}}) {
    Vec3 back = Quat::euler(e).eulerAngles();
    // Different Euler angles can describe one rotation, so both are applied to a vector and the
    // results compared, not the angles.
    expectNear(Quat::euler(back) * Vec3{1, 2, 3}, Quat::euler(e) * Vec3{1, 2, 3}, 1e-3f);
    for (float c : {back.x, back.y, back.z}) {
      EXPECT_GE(c, 0);
      EXPECT_LT(c, 360);
    }
  }
}

// The yaw alone is the Euler angles' y bit for bit, gimbal lock (pitch straight up or down) included,
// for rotations not normalised too.
TEST(Math, YawIsTheEulerAnglesY) {
  int compared = 0;
  for (float pitch : {0.0f, 12.5f, -47.0f, 89.9f, 90.0f, -90.0f, 180.0f})
    for (float yaw = -360; yaw <= 360; yaw += 17.3f)
      for (float roll : {0.0f, 33.0f, -170.0f})
        for (float size : {1.0f, 0.5f, 3.0f}) {
          Quat q = Quat::euler(pitch, yaw, roll);
          q = {q.x * size, q.y * size, q.z * size, q.w * size};
          float y = q.eulerAngles().y, alone = q.yaw();
          EXPECT_EQ(std::memcmp(&y, &alone, sizeof y), 0) << pitch << " " << yaw << " " << roll;
          ++compared;
        }
  EXPECT_GT(compared, 500);
}

TEST(Math, LookRotationLooksAlongTheDirection) {
  expectNear(Quat::lookRotation({1, 0, 0}) * Vec3::forward(), {1, 0, 0});
  expectNear(Quat::lookRotation({0, 0, -1}).eulerAngles(), {0, 180, 0});
  Vec3 d = Vec3{3, 4, 5}.normalized();
  expectNear(Quat::lookRotation(d) * Vec3::forward(), d);
  // A zero vector has no direction; the result must leave forward unchanged.
  expectNear(Quat::lookRotation({0, 0, 0}) * Vec3::forward(), {0, 0, 1});
}

TEST(Math, InterpolationAndClamps) {
  EXPECT_FLOAT_EQ(lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(lerpUnclamped(0, 10, 1.5f), 15);
  // The value climbs to 2 and turns back: 3 is 1 past the top, so 2 - 1 = 1.
  EXPECT_FLOAT_EQ(pingPong(3, 2), 1);
  EXPECT_FLOAT_EQ(pingPong(1.5f, 2), 1.5f);
  EXPECT_FLOAT_EQ(clamp(5, 0, 3), 3);
  Quat a = Quat::euler(0, 0, 0), b = Quat::euler(0, 90, 0);
  EXPECT_NEAR(slerp(a, b, 0.5f).eulerAngles().y, 45, 1e-3);
  EXPECT_NEAR(slerp(a, b, 2).eulerAngles().y, 90, 1e-3) << "clamped";
  EXPECT_NEAR(angle(a, b), 90, 1e-3);
  // Distances shown as whole metres truncate toward zero.
  EXPECT_EQ(int(10.0f + 1.11f), 11);
  EXPECT_EQ(int(-0.5f + 1.11f), 0);
  // The sum is -1.39, which the cast turns into -1; rounding down would give -2.
  EXPECT_EQ(int(-2.5f + 1.11f), -1);
}

TEST(Math, CameraMatricesRoundTrip) {
  Mat4 view = Mat4::trs({1, 2, 3}, Quat::euler(10, 20, 0), Vec3::one());
  Mat4 inv = view.inverse();
  expectNear((view * inv).transformPoint({4, 5, 6}), {4, 5, 6}, 1e-3f);
  Mat4 proj = Mat4::perspective(60, 16.0f / 9, 0.3f, 1000);
  // Depth 10 lies between the near distance 0.3 and the far distance 1000, so z must land strictly
  // inside -1 to 1.
  Vec3 ndc = proj.projectPoint({0, 0, 10});
  EXPECT_NEAR(ndc.x, 0, 1e-5);
  EXPECT_GT(ndc.z, -1);
  EXPECT_LT(ndc.z, 1);
}

// The simulation's trigonometry gives the correctly rounded float where a C library's float function
// is one bit off (these are such inputs for the desktop's): the web build's library is off elsewhere,
// and the two hosts must agree.
TEST(Math, PortableTrigonometryIsRoundedOnceFromDouble) {
  struct Case {
    const char* what;
    float got, want;
  };
  const Case cases[] = {
      {"sin", portable::sin(0x1.9999b2p-4f), 0x1.98eb04p-4f},
      {"sin", portable::sin(0x1.e147cap-2f), 0x1.cfc186p-2f},
      {"atan2", portable::atan2(0x1.333336p-2f, 1.25f), 0x1.e2656cp-3f},
      {"atan2", portable::atan2(0x1.6b8524p-1f, 1.25f), 0x1.087a42p-1f},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

}  // namespace
}  // namespace engine
