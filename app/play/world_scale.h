#pragma once
// Dynamic resolution: the share of the picture's resolution the world is drawn at, chosen from how
// long frames take. A fallback for a device that cannot draw the whole picture in time.
#include <vector>

namespace app {

class WorldScaleGovernor {
 public:
  static constexpr float kMinScale = 0.25f;
  explicit WorldScaleGovernor(double budgetSeconds = 1.0 / 60) : budget_(budgetSeconds) {}
  /// After each frame: the seconds it was busy (simulation and drawing) at the current scale.
  /// The scale drops only when frames keep running past the budget (not for a single hitch), and a
  /// drop that does not make frames shorter (the time goes elsewhere than to pixels) is taken back;
  /// it rises again once the larger picture is expected to fit with room to spare. `interval`: where
  /// the host measures the wall clock between frames (a browser, whose drawing goes on after the frame
  /// returns), a frame that missed the screen's refresh (half a period late) counts as that long, and
  /// one a fifth late leaves no room to grow.
  void frameTook(double busySeconds, double interval = 0);
  float scale() const { return scale_; }

 private:
  static constexpr int kSlowFrames = 12;  ///< frames whose median decides a drop, and whether it helped
  static constexpr int kFastFrames = 30;  ///< frames whose median decides a rise
  double medianOfLast(int count) const;
  void change(float to);
  double budget_;
  float scale_ = 1, scaleBeforeDrop_ = 1;
  std::vector<double> sinceChange_;  ///< busy seconds of the frames since the last change
  double medianBeforeDrop_ = 0;      ///< of the frames before a drop not yet judged (0: none)
  double uselessAt_ = 0;             ///< the frame time at which a drop did not help (0: none)
  /// After a drop, the scale stays a little below the one that ran slow for a while (so that a host
  /// whose frames show their cost only in missing the screen does not go up and down).
  float ceiling_ = 1;
  int holdFrames_ = 0;
  static constexpr int kHoldFrames = 600;
};

}  // namespace app
