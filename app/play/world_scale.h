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
  /// The scale drops only when frames have run past the budget for a while, not for a single
  /// hitch, and only as long as dropping helps; it rises again once the larger picture is expected
  /// to fit with room to spare.
  void frameTook(double busySeconds);
  float scale() const { return scale_; }

 private:
  static constexpr int kSlowFrames = 8;   ///< frames whose median decides a drop
  static constexpr int kFastFrames = 30;  ///< frames whose median decides a rise
  void change(float to, double medianBefore);
  double budget_;
  float scale_ = 1;
  std::vector<double> sinceChange_;  ///< busy seconds of the frames since the last change
  double medianBeforeDrop_ = 0;      ///< of the frames before the last drop (0: none yet)
  bool dropHelped_ = true;
};

}  // namespace app
