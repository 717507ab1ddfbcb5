#include "app/play/world_scale.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

double medianOfLast(const std::vector<double>& values, int count) {
  std::vector<double> last(values.end() - count, values.end());
  std::nth_element(last.begin(), last.begin() + count / 2, last.end());
  return last[count / 2];
}

}  // namespace

void WorldScaleGovernor::change(float to, double medianBefore) {
  medianBeforeDrop_ = to < scale_ ? medianBefore : 0;
  scale_ = to;
  sinceChange_.clear();
}

void WorldScaleGovernor::frameTook(double busySeconds) {
  sinceChange_.push_back(busySeconds);
  const int n = static_cast<int>(sinceChange_.size());
  if (n == kSlowFrames && medianBeforeDrop_ > 0)  // the first look at the last drop: did it help?
    dropHelped_ = medianOfLast(sinceChange_, kSlowFrames) < 0.93 * medianBeforeDrop_;
  if (n >= kSlowFrames && scale_ > kMinScale && dropHelped_) {
    const double slow = medianOfLast(sinceChange_, kSlowFrames);
    if (slow > budget_) {
      // Fill costs by the pixel, so aim the area at a frame with some room.
      const double factor = std::clamp(std::sqrt(0.85 * budget_ / slow), 0.7, 0.95);
      change(std::max(kMinScale, static_cast<float>(scale_ * factor)), slow);
      return;
    }
  }
  if (n >= kFastFrames && scale_ < 1) {
    const double typical = medianOfLast(sinceChange_, kFastFrames);
    const float up = std::min(1.0f, scale_ * 1.1f);
    // As if the whole frame grew with the area: an estimate on the safe side.
    const double ratio = static_cast<double>(up) / scale_;
    if (typical * ratio * ratio < 0.8 * budget_) {
      dropHelped_ = true;
      change(up, 0);
      return;
    }
  }
  // A steady stretch: keep the recent frames only, and let a drop that did not help be tried again.
  if (n >= 4 * kFastFrames) {
    sinceChange_.erase(sinceChange_.begin(), sinceChange_.end() - kFastFrames);
    dropHelped_ = true, medianBeforeDrop_ = 0;
  }
}

}  // namespace app
