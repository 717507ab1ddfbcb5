#include "app/play/world_scale.h"

#include <algorithm>
#include <cmath>

namespace app {

double WorldScaleGovernor::medianOfLast(int count) const {
  std::vector<double> last(sinceChange_.end() - count, sinceChange_.end());
  std::nth_element(last.begin(), last.begin() + count / 2, last.end());
  return last[static_cast<size_t>(count / 2)];
}

void WorldScaleGovernor::change(float to) {
  scale_ = to;
  sinceChange_.clear();
}

void WorldScaleGovernor::frameTook(double busySeconds, double interval) {
  double cost = busySeconds;
  if (interval > 1.5 * budget_)
    cost = std::max(cost, interval);
  else if (interval > 1.2 * budget_)
    cost = std::max(cost, 0.8 * budget_);
  sinceChange_.push_back(cost);
  if (holdFrames_ > 0 && --holdFrames_ == 0) ceiling_ = 1;
  const int n = static_cast<int>(sinceChange_.size());
  // The first look after a drop: frames that did not get shorter by at least half of what the
  // pixels left out would give, were the frame all pixels, get their pixels back (the time goes
  // elsewhere: the simulation, a busy machine).
  if (n == kSlowFrames && medianBeforeDrop_ > 0) {
    const double before = medianBeforeDrop_, area = static_cast<double>(scale_) / scaleBeforeDrop_;
    medianBeforeDrop_ = 0;
    if (medianOfLast(kSlowFrames) >= before * (1 - 0.5 * (1 - area * area))) {
      uselessAt_ = before;
      change(scaleBeforeDrop_);
      return;
    }
  }
  if (n >= kSlowFrames && scale_ > kMinScale) {
    const double slow = medianOfLast(kSlowFrames);
    if (slow > budget_ && (uselessAt_ == 0 || slow > 1.25 * uselessAt_)) {
      // Fill costs by the pixel, so aim the area at a frame with some room.
      const double factor = std::clamp(std::sqrt(0.85 * budget_ / slow), 0.7, 0.95);
      scaleBeforeDrop_ = scale_, medianBeforeDrop_ = slow, uselessAt_ = 0;
      ceiling_ = holdFrames_ > 0 ? std::min(ceiling_, scale_) : scale_, holdFrames_ = kHoldFrames;
      change(std::max(kMinScale, static_cast<float>(scale_ * factor)));
      return;
    }
  }
  if (n >= kFastFrames) {
    const double typical = medianOfLast(kFastFrames);
    if (typical < 0.8 * budget_) uselessAt_ = 0;  // whatever was slow has gone
    float up = std::min(1.0f, scale_ * 1.1f);
    if (holdFrames_ > 0) up = std::min(up, ceiling_ * 0.98f);
    // As if the whole frame grew with the area: an estimate on the safe side.
    const double ratio = static_cast<double>(up) / scale_;
    if (up > scale_ && typical * ratio * ratio < 0.8 * budget_) {
      change(up);
      return;
    }
  }
  if (n >= 4 * kFastFrames) sinceChange_.erase(sinceChange_.begin(), sinceChange_.end() - kFastFrames);
}

}  // namespace app
