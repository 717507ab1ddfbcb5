/*
 * Pins down when the next frame falls due, and the rate used when zero or less is asked for.
 */
#include "app/play/frame_pacer.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(FramePacer, FramesFollowTheirDueTimesAndDoNotCatchUp) {
  const Clock::time_point t0{};
  const auto period = 16ms;
  struct Case {
    const char* what;
    Clock::duration now;  // since t0, the last due time
    Clock::duration due;
  };
  // Due at 16ms, a frame at 20ms is 4ms late and keeps 16ms; one at 40ms is 24ms late, more than a
  // period, so its due time becomes 40ms.
  const Case cases[] = {
      {"early: wait for the period", 5ms, 16ms},
      {"a little late: keep the rhythm", 20ms, 16ms},
      {"more than a period late: start again from now", 40ms, 40ms},
  };
  for (const Case& c : cases) EXPECT_EQ(nextFrameDue(t0, t0 + c.now, period) - t0, c.due) << c.what;
}

TEST(FramePacer, DefaultRateIsSixty) {
  EXPECT_EQ(pacedFrameRate(-1), 60);
  EXPECT_EQ(pacedFrameRate(0), 60);
  EXPECT_EQ(pacedFrameRate(40), 40);
}

}  // namespace
}  // namespace app
