#pragma once
// The game's one source of randomness: seeded, the same sequence on every machine.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void seed(uint64_t s) { engine_.seed(s); }
  /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  /// Uniform float in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);
  /// Uniform float in [0, 1].
  float value();

 private:
  std::mt19937_64 engine_;  // fixed algorithm: same numbers everywhere
};

}  // namespace engine
