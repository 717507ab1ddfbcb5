/*
 * Steps an alpha from one value to another: start fixes the endpoints and the clock, and advance
 * moves it until it lands.
 */
#include "engine/ui/cross_fade.h"

#include "engine/core/math.h"

namespace engine::ui {

void CrossFade::start(float target, float duration, bool ignoreTimeScale) {
  from_ = alpha_;
  to_ = clamp01(target);
  elapsed_ = 0;
  duration_ = duration;
  ignoreTimeScale_ = ignoreTimeScale;
  // A fade to the alpha already held has nothing to do and counts as finished at once.
  running_ = duration > 0 && to_ != from_;
  if (!running_) alpha_ = to_;
}

bool CrossFade::advance(double deltaTime, double unscaledDeltaTime) {
  if (!running_) return false;
  elapsed_ += ignoreTimeScale_ ? unscaledDeltaTime : deltaTime;
  if (elapsed_ >= duration_) {
    alpha_ = to_;
    running_ = false;
  } else {
    alpha_ = lerpUnclamped(from_, to_, static_cast<float>(elapsed_ / duration_));
  }
  return running_;
}

}  // namespace engine::ui
