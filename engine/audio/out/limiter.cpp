#include "engine/audio/out/limiter.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

Limiter::Limiter(float ceiling, int lookahead, float releaseSeconds, int rate)
    : ceiling_(std::clamp(ceiling, 1e-3f, 1.0f)),
      lookahead_(std::max(1, lookahead)),
      release_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-3f) * static_cast<float>(rate)))),
      delayed_(static_cast<std::size_t>(lookahead_) * 2, 0.0f),
      needed_(static_cast<std::size_t>(lookahead_), 1.0f),
      released_(static_cast<std::size_t>(lookahead_), 1.0f),
      sum_(static_cast<float>(lookahead_)) {}

void Limiter::process(std::span<const float> in, std::span<std::int16_t> out) {
  const std::size_t frames = std::min(in.size(), out.size()) / 2;
  const auto n = static_cast<std::size_t>(lookahead_);
  for (std::size_t f = 0; f < frames; ++f) {
    const float l = in[2 * f], r = in[2 * f + 1];
    const float peak = std::max(std::fabs(l), std::fabs(r));
    const auto i = static_cast<std::size_t>(at_);
    const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;
    limiting_ += (need < 1.0f) - (needed_[i] < 1.0f);
    needed_[i] = need;
    // The least gain that any frame of the look-ahead needs: a peak is met at full strength by the time it
    // leaves the delay, and is held down until it has. Nothing to look for while no frame needs any.
    float hold = limiting_ > 0 ? *std::min_element(needed_.begin(), needed_.end()) : 1.0f;
    envelope_ = std::min(hold, envelope_ + (1.0f - envelope_) * release_);
    // Averaging the last `lookahead` envelopes turns the drop into a ramp; every one of them already
    // answers for the frame leaving the delay now, so the ramp never lets it through too loud.
    sum_ += envelope_ - released_[i];
    released_[i] = envelope_;
    const float gain = std::min(1.0f, sum_ / static_cast<float>(lookahead_));
    // The frame that went into the delay `lookahead - 1` frames ago leaves it now.
    const std::size_t oldest = (i + 1) % n;
    delayed_[2 * i] = l, delayed_[2 * i + 1] = r;
    const float ol = delayed_[2 * oldest], orr = delayed_[2 * oldest + 1];
    auto toSample = [&](float v) {
      float s = std::clamp(v * gain, -ceiling_, ceiling_) * 32767.0f;
      return static_cast<std::int16_t>(std::lround(s));
    };
    out[2 * f] = toSample(ol);
    out[2 * f + 1] = toSample(orr);
    lastGain_ = gain;
    at_ = static_cast<int>(oldest);
  }
}

}  // namespace engine::audio
