#pragma once
// Pacing frames to the rate the game asks for, and measuring how long each one really took.
#include <chrono>

namespace app {

/// When the frame now ending is due to end: one period after the last due time, or now when that
/// is more than a period past (a slow frame is not made up for by a burst of short ones).
std::chrono::steady_clock::time_point nextFrameDue(std::chrono::steady_clock::time_point lastDue,
                                                   std::chrono::steady_clock::time_point now,
                                                   std::chrono::steady_clock::duration period);

/// The frame rate the player paces to: the game's target, or 60 when it asks for the platform's default
/// (any value below 1).
int pacedFrameRate(int targetFrameRate);

class FramePacer {
 public:
  FramePacer();
  /// Waits until the current frame's time is up at `frameRate` frames a second, then returns the
  /// length of the frame that just ended in seconds (from the previous call).
  double finishFrame(int frameRate);
  /// The same without waiting, for when the screen's vertical blank paces the frames.
  double finishFrameUnpaced();

 private:
  std::chrono::steady_clock::time_point due_, lastEnd_;
};

}  // namespace app
