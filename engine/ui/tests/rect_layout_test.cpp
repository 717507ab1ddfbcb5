/*
 * Checks the layout arithmetic on plain values, with no world or widgets: canvasScale turns a
 * screen size into a factor, placeRect turns anchors, position and size into a pixel rectangle
 * inside a parent, and contains decides which edges belong to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/rect_layout.h"

namespace engine::ui {
namespace {

TEST(RectLayout, CanvasScaleFollowsWidthHeightOrBoth) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  // The reference is 1280 x 720. A 1920 x 720 screen has the ratios 1.5 and 1, so match 0 gives
  // 1.5, match 1 gives 1, and 0.5 gives their geometric mean, sqrt(1.5 * 1).
  const Case cases[] = {
      {{1280, 720}, 0.5f, 1.0f}, {{2560, 1440}, 0.5f, 2.0f},           {{1920, 720}, 0.0f, 1.5f},
      {{1920, 720}, 1.0f, 1.0f}, {{1920, 720}, 0.5f, std::sqrt(1.5f)}, {{640, 720}, 0.5f, std::sqrt(0.5f)},
      {{0, 0}, 0.5f, 1.0f},  // no screen yet
  };
  for (const Case& c : cases)
    EXPECT_NEAR(canvasScale(c.screen, {1280, 720}, c.match), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y;
}

TEST(RectLayout, PlacesByAnchorsPositionAndSize) {
  const ScreenRect screen{0, 0, 1280, 720};
  struct Case {
    const char* what;
    RectPlacement placement;
    float scale;
    ScreenRect expected;
  };
  // The scale multiplies position and size, not the parent. Bottom-right at scale 2: the centre is
  // (1280 - 120, 720 - 80) = (1160, 640), and taking off half of 240 x 160 gives (1040, 560).
  const Case cases[] = {
      {"centred box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}}, 1, {540, 320, 200, 80}},
      {"moved down and right", {{0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 80}}, 1, {640, 370, 200, 80}},
      {"top-left corner", {{0, 0}, {0, 0}, {60, 40}, {120, 80}}, 1, {0, 0, 120, 80}},
      {"bottom-right, scaled", {{1, 1}, {1, 1}, {-60, -40}, {120, 80}}, 2, {1040, 560, 240, 160}},
      {"covers the parent", {{0, 0}, {1, 1}, {0, 0}, {0, 0}}, 2, {0, 0, 1280, 720}},
      {"bar along the top with a margin", {{0, 0}, {1, 0}, {0, 30}, {-20, 60}}, 1, {10, 0, 1260, 60}},
      {"negative size collapses", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-5, 10}}, 1, {640, 355, 0, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(placeRect(screen, c.placement, c.scale), c.expected) << c.what;

  // Inside a parent that is not the screen.
  ScreenRect panel{100, 100, 400, 200};
  EXPECT_EQ(placeRect(panel, {{1, 0}, {1, 0}, {-25, 25}, {50, 50}}, 1), (ScreenRect{450, 100, 50, 50}));
}

// Half-open edges keep two rectangles that touch from both claiming a point on the shared edge.
TEST(RectLayout, ContainsTopLeftEdgesButNotBottomRight) {
  ScreenRect r{10, 10, 20, 20};
  EXPECT_TRUE(r.contains({10, 10}));
  EXPECT_TRUE(r.contains({29.9f, 29.9f}));
  EXPECT_FALSE(r.contains({30, 20}));
  EXPECT_FALSE(r.contains({20, 9.9f}));
  EXPECT_EQ(r.centre(), (Vec2{20, 20}));
}

}  // namespace
}  // namespace engine::ui
