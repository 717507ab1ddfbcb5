#include "engine/render/frustum.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

// A camera at the origin looking along +z with a 90-degree view, square picture, depth 1 to 100.
TEST(Frustum, SpheresInsideTouchingAndOutside) {
  Frustum f(Mat4::perspective(90, 1, 1, 100));
  struct Case {
    Vec3 centre;
    float radius;
    bool visible;
  };
  const Case cases[] = {
      {{0, 0, 10}, 0.1f, true},  // straight ahead
      {{0, 0, -5}, 1, false},    // behind
      {{0, 0, -5}, 6, true},     // behind but reaching past the near plane
      {{20, 0, 10}, 1, false},   // beyond the right edge (x = z there)
      {{12, 0, 10}, 2, true},    // over the right edge
      {{0, -30, 10}, 5, false},  // below
      {{0, 0, 150}, 10, false},  // past the far plane
      {{0, 0, 150}, 60, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.mayContain(c.centre, c.radius), c.visible)
        << c.centre.x << " " << c.centre.y << " " << c.centre.z;
}

TEST(Frustum, BoxesInsideAcrossAndOutside) {
  Frustum f(Mat4::perspective(90, 1, 1, 100));
  struct Case {
    const char* what;
    Vec3 centre, halfX, halfY, halfZ;
    bool visible;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 10}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, true},
      {"a long flat one across the whole view", {0, -5, 50}, {500, 0, 0}, {0, 0, 0}, {0, 0, 200}, true},
      {"beside the view, its corner short of the edge", {20, 0, 10}, {3, 0, 0}, {0, 3, 0}, {0, 0, 3}, false},
      {"turned so that one corner reaches in", {13, 0, 10}, {2, 0, 2}, {0, 1, 0}, {-2, 0, 2}, true},
      {"turned, every corner out", {16, 0, 10}, {2, 0, 2}, {0, 1, 0}, {-2, 0, 2}, false},
      {"behind", {0, 0, -10}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, false},
      {"a face with no depth", {0, 0, 10}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    const Vec3 half[3] = {c.halfX, c.halfY, c.halfZ};
    EXPECT_EQ(f.mayContainBox(c.centre, half), c.visible) << c.what;
  }
}

TEST(Frustum, FollowsTheCamera) {
  Mat4 view = Mat4::trs({100, 0, 0}, Quat::euler(0, 90, 0), Vec3::one()).inverse();  // at x = 100 facing +x
  Frustum f(Mat4::perspective(60, 16.0f / 9, 0.3f, 1000) * view);
  EXPECT_TRUE(f.mayContain({120, 0, 0}, 1));
  EXPECT_FALSE(f.mayContain({80, 0, 0}, 1));
  EXPECT_FALSE(f.mayContain({0, 0, 10}, 1));
}

}  // namespace
}  // namespace engine::render
