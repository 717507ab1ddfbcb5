#pragma once
// The master limiter: the last step of the mix, from the mixer's floating-point stereo to 16-bit samples.
// It looks a moment ahead (the output is that much late), and where a peak would pass the ceiling it
// turns the gain down smoothly before the peak arrives, so that no sample ever passes the ceiling;
// then it lets the gain back up over the release time. Below the ceiling the sound passes untouched.
#include <cstdint>
#include <span>
#include <vector>

namespace engine::audio {

class Limiter {
 public:
  /// `ceiling` in full scale (0 to 1]; `lookahead` in frames (>= 1); `releaseSeconds` > 0.
  Limiter(float ceiling, int lookahead, float releaseSeconds, int rate);

  /// Interleaved stereo in, the same number of interleaved 16-bit samples out, `lookahead - 1` frames late.
  void process(std::span<const float> in, std::span<std::int16_t> out);
  /// The gain applied to the last frame put out (1: untouched).
  float gain() const { return lastGain_; }
  int latency() const { return lookahead_ - 1; }

 private:
  float ceiling_;
  int lookahead_;
  float release_;  // per frame, the share of the way back up to 1
  // Rings of `lookahead_` frames: the delayed samples, the gains each frame needs, the released gains.
  std::vector<float> delayed_, needed_, released_;
  int at_ = 0;
  int limiting_ = 0;  // frames of the look-ahead that need the gain down
  float envelope_ = 1, sum_;
  float lastGain_ = 1;
};

}  // namespace engine::audio
