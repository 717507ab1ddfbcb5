/*
 * Keeps a schedule of due times one period apart and sleeps until each, while frame lengths are
 * measured from end to end, so oversleeping shows in the returned length.
 */
#include "app/play/frame_pacer.h"

#include <thread>

namespace app {

using Clock = std::chrono::steady_clock;

Clock::time_point nextFrameDue(Clock::time_point lastDue, Clock::time_point now, Clock::duration period) {
  Clock::time_point next = lastDue + period;
  // With a period of 16 ms and the last due time at 0, now = 20 gives 16 (no sleep), now = 40
  // gives 40.
  return next + period < now ? now : next;
}

int pacedFrameRate(int targetFrameRate) {
  return targetFrameRate >= 1 ? targetFrameRate : 60;
}

FramePacer::FramePacer() : due_(Clock::now()), lastEnd_(due_) {}

double FramePacer::finishFrame(int frameRate) {
  auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / pacedFrameRate(frameRate)));
  due_ = nextFrameDue(due_, Clock::now(), period);
  std::this_thread::sleep_until(due_);
  Clock::time_point end = Clock::now();
  double seconds = std::chrono::duration<double>(end - lastEnd_).count();
  lastEnd_ = end;
  return seconds;
}

double FramePacer::finishFrameUnpaced() {
  Clock::time_point end = Clock::now();
  double seconds = std::chrono::duration<double>(end - lastEnd_).count();
  // Moving the due time too keeps a later paced frame off a stale schedule.
  lastEnd_ = due_ = end;
  return seconds;
}

}  // namespace app
