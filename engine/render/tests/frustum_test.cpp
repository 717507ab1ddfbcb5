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

TEST(Frustum, FollowsTheCamera) {
  Mat4 view = Mat4::trs({100, 0, 0}, Quat::euler(0, 90, 0), Vec3::one()).inverse();  // at x = 100 facing +x
  Frustum f(Mat4::perspective(60, 16.0f / 9, 0.3f, 1000) * view);
  EXPECT_TRUE(f.mayContain({120, 0, 0}, 1));
  EXPECT_FALSE(f.mayContain({80, 0, 0}, 1));
  EXPECT_FALSE(f.mayContain({0, 0, 10}, 1));
}

}  // namespace
}  // namespace engine::render
