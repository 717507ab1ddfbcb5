#include "engine/render/letterbox.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

TEST(Letterbox, FitsTheWidestSixteenByNinePicture) {
  struct Case {
    int w, h;
    Rect expected;
  };
  const Case cases[] = {
      {1280, 720, {0, 0, 1280, 720}},
      {1280, 1024, {0, 152, 1280, 720}},  // bars above and below
      {2000, 720, {360, 0, 1280, 720}},   // bars left and right
      {0, 720, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(fitPicture(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

// A window of a phone's shape is filled edge to edge; shapes beyond a tablet's and the widest phones'
// get bars.
TEST(Letterbox, ThePictureTakesAPhonesShape) {
  struct Case {
    int w, h;
    Rect expected;
  };
  const Case cases[] = {
      {1280, 720, {0, 0, 1280, 720}},   {1560, 720, {0, 0, 1560, 720}},  // 19.5:9
      {1024, 768, {0, 0, 1024, 768}},                                    // 4:3
      {1280, 1024, {0, 32, 1280, 960}},                                  // taller than 4:3
      {2000, 720, {160, 0, 1680, 720}},                                  // wider than 21:9
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitPicture(c.w, c.h, windowPictureAspect(c.w, c.h)), c.expected) << c.w << "x" << c.h;
  EXPECT_FLOAT_EQ(windowPictureAspect(0, 0), kPictureAspect);
}

TEST(Letterbox, WindowPointsMapIntoThePicture) {
  // The bars share the spare height: (1024 - 720) / 2 = 152, so window y = 152 is the picture's
  // top row.
  Rect picture = fitPicture(1280, 1024);
  Vec2 p = windowToPicture({640, 152}, picture);
  EXPECT_FLOAT_EQ(p.x, 640);
  EXPECT_FLOAT_EQ(p.y, 0);
  EXPECT_LT(windowToPicture({10, 100}, picture).y, 0);  // in the top bar
}

}  // namespace
}  // namespace engine::render
