#pragma once
// Limits on the numbers of steps, which keep a mistyped number from running for hours, or from handing
// the physics world places it cannot hold.
#include <cmath>

#include "engine/core/reflect.h"

namespace app::script {

constexpr double kMaxSeconds = 100000;
constexpr int kMaxFrames = 10'000'000;
constexpr double kMaxCoordinate = 1e7;

/// Whether `v` is a number within `limit` of 0 either way.
inline bool inRange(const engine::Value& v, double limit) {
  return v.is_number() && std::fabs(v.get<double>()) <= limit;
}

}  // namespace app::script
