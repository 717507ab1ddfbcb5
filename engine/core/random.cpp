#include "engine/core/random.h"

namespace engine {

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Rejection sampling, so that every value is equally likely (the standard distributions are not
  // guaranteed to give the same numbers with every library).
  uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
  uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  uint64_t r;
  do r = engine_();
  while (r >= limit);
  return int(int64_t(lo) + int64_t(r % span));
}

float Random::value() {
  return float(double(engine_() >> 11) * (1.0 / 9007199254740991.0));
}

float Random::range(float lo, float hi) {
  return lo + (hi - lo) * value();
}

}  // namespace engine
