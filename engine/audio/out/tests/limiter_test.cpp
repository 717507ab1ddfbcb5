#include "engine/audio/out/limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace engine::audio {
namespace {

// Interleaved stereo: a 200 Hz sine at `level`, louder by `burst` between 0.1 s and 0.2 s.
std::vector<float> signal(float level, float burst, int frames, int rate) {
  std::vector<float> s(static_cast<std::size_t>(frames) * 2);
  for (int f = 0; f < frames; ++f) {
    float t = float(f) / rate;
    float v = level * std::sin(2 * std::numbers::pi_v<float> * 200 * t) * (t >= 0.1f && t < 0.2f ? burst : 1);
    s[2 * f] = v, s[2 * f + 1] = -v;
  }
  return s;
}

TEST(Limiter, QuietSoundPassesUntouchedOnlyLate) {
  Limiter lim(0.9f, 32, 0.1f, 44100);
  std::vector<float> in = signal(0.5f, 1, 4410, 44100);
  std::vector<std::int16_t> out(in.size());
  lim.process(in, out);
  for (std::size_t f = 40; f < 4410; ++f)
    ASSERT_NEAR(out[2 * f], std::lround(in[2 * (f - 31)] * 32767), 1) << f;
  EXPECT_EQ(lim.gain(), 1.0f);
}

TEST(Limiter, NoPeakPassesTheCeilingAndTheGainComesBack) {
  const int rate = 44100;
  Limiter lim(0.891f, 64, 0.15f, rate);
  // Forty times full scale for a tenth of a second, fed in blocks as an audio device asks for it.
  std::vector<float> in = signal(0.6f, 40, rate, rate);
  std::vector<std::int16_t> out(in.size());
  for (std::size_t at = 0; at < in.size(); at += 1024) {
    std::size_t n = std::min<std::size_t>(1024, in.size() - at);
    lim.process(std::span(in).subspan(at, n), std::span(out).subspan(at, n));
  }
  int peak = 0;
  for (std::int16_t s : out) peak = std::max(peak, std::abs(int(s)));
  EXPECT_LE(peak, std::lround(0.891f * 32767));
  EXPECT_GT(peak, 0.8 * 32767) << "limited, not silenced";
  // Most of a second after the burst the gain is back and the 0.6 sine passes whole.
  int late = 0;
  for (std::size_t f = std::size_t(0.9 * rate); f < std::size_t(rate); ++f)
    late = std::max(late, std::abs(int(out[2 * f])));
  EXPECT_NEAR(late, 0.6 * 32767, 0.02 * 32767);
}

}  // namespace
}  // namespace engine::audio
