#include "app/play/world_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace app {
namespace {

// A frame that costs `fixed` seconds plus `fill` seconds at full scale for the pixels (which go with
// the area, the square of the scale), as the governor sees it frame by frame.
struct Device {
  double fixed = 0.002, fill = 0.008;
  double frame(float scale) const { return fixed + fill * scale * scale; }
};

// The scales of `frames` frames of `device` (it may change after each), and how often it changed.
std::vector<float> run(WorldScaleGovernor& governor, int frames,
                       const std::function<double(int, float)>& cost, int* changes = nullptr) {
  std::vector<float> scales;
  for (int i = 0; i < frames; ++i) {
    const float before = governor.scale();
    governor.frameTook(cost(i, before));
    if (changes && governor.scale() != before) ++*changes;
    scales.push_back(governor.scale());
  }
  return scales;
}

TEST(WorldScaleGovernor, AFrameWithRoomKeepsTheFullPictureThroughHitches) {
  WorldScaleGovernor governor;
  // 10 ms frames with a 100 ms hitch every half second (a scene loading, the machine busy).
  run(governor, 600, [](int i, float s) { return i % 30 == 0 ? 0.100 : Device{}.frame(s); });
  EXPECT_FLOAT_EQ(governor.scale(), 1.0f);
}

TEST(WorldScaleGovernor, ADeviceTooSlowGetsASmallerWorldThatFitsAndStays) {
  WorldScaleGovernor governor;
  const Device slow{0.002, 0.030};  // 32 ms at full scale
  int changes = 0;
  run(
      governor, 600, [&](int, float s) { return slow.frame(s); }, &changes);
  const float settled = governor.scale();
  EXPECT_LT(slow.frame(settled), 1.0 / 60) << settled;
  EXPECT_GT(settled, 0.6f);  // not down further than it needs
  changes = 0;
  run(
      governor, 600, [&](int, float s) { return slow.frame(s); }, &changes);
  EXPECT_LE(changes, 2) << "it settles instead of going up and down";
  // The load goes: back to the full picture.
  run(governor, 600, [](int, float s) { return Device{}.frame(s); });
  EXPECT_FLOAT_EQ(governor.scale(), 1.0f);
}

TEST(WorldScaleGovernor, TimeThatIsNotDrawingIsNotTradedForPixels) {
  WorldScaleGovernor governor;
  const Device busy{0.025, 0.002};  // the simulation's 25 ms: a smaller picture does not help
  const std::vector<float> scales = run(governor, 1200, [&](int, float s) { return busy.frame(s); });
  EXPECT_FLOAT_EQ(governor.scale(), 1.0f) << "the drop that did not help is taken back";
  EXPECT_GT(*std::min_element(scales.begin(), scales.end()), 0.6f) << "and not tried again and again";
}

// In a browser the drawing goes on after the frame returns: the time between frames tells what the
// busy time cannot.
TEST(WorldScaleGovernor, FramesThatMissTheScreenCountAsSlow) {
  // The page's frames come at whole refreshes; the browser's drawing takes 30 ms at full scale.
  auto interval = [](float scale) { return std::ceil(0.030 * scale * scale * 60) / 60; };
  WorldScaleGovernor governor;
  int onTime = 0;
  for (int i = 0; i < 1200; ++i) {
    const double took = interval(governor.scale());
    governor.frameTook(0.005, took);
    if (i >= 600) onTime += took < 1.1 / 60;
  }
  EXPECT_LT(governor.scale(), 1.0f);
  EXPECT_GT(onTime, 570) << "back on (almost) every refresh, not going up and down";
  WorldScaleGovernor steady;
  for (int i = 0; i < 300; ++i) steady.frameTook(0.005, 1.0 / 60);  // the screen's own pace
  EXPECT_FLOAT_EQ(steady.scale(), 1.0f);
}

}  // namespace
}  // namespace app
