/*
 * Computes how loud sources are and which get a voice. chooseVoices() sorts indices and not the
 * wishes themselves, so its answer keeps the caller's order, then walks the ranking until the
 * voices run out.
 */
#include "engine/audio/voice_budget.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace engine::audio {

float distanceGain(float distance, float minDistance, float maxDistance, float rolloff) {
  // Written as a negation so that NaN also gives full gain.
  if (!(minDistance > 0)) return 1;
  // std::clamp needs its bounds in order, which the inner max ensures when maxDistance is below
  // minDistance.
  float d = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
  return minDistance / (minDistance + std::max(0.0f, rolloff) * (d - minDistance));
}

float VoiceBudget::duckGain(double since) const {
  if (!(since >= 0)) return 1;
  if (since <= duckHold) return duckTo;
  // Without a release time the gain returns at once, with no division by zero.
  double back = duckRelease > 0 ? (since - duckHold) / duckRelease : 1;
  return back >= 1 ? 1.0f : static_cast<float>(duckTo + (1 - duckTo) * back);
}

std::vector<bool> chooseVoices(std::span<const VoiceWish> wishes, const VoiceBudget& budget) {
  std::vector<std::size_t> rank(wishes.size());
  std::iota(rank.begin(), rank.end(), std::size_t{0});
  std::stable_sort(rank.begin(), rank.end(), [&](std::size_t a, std::size_t b) {
    const VoiceWish &x = wishes[a], &y = wishes[b];
    if (x.priority != y.priority) return x.priority < y.priority;
    if (x.gain != y.gain) return x.gain > y.gain;
    return x.order > y.order;
  });
  std::vector<bool> heard(wishes.size(), false);
  std::map<const void*, int> perClip;
  int used = 0, background = 0;
  for (std::size_t i : rank) {
    if (used >= budget.voices) break;
    const VoiceWish& w = wishes[i];
    if (!(w.gain >= budget.audible)) continue;
    bool isBackground = w.priority > VoiceBudget::kBackgroundPriority;
    // Skips and does not break: a lower wish may still fit under another limit.
    if (isBackground && background >= budget.background) continue;
    if (w.clip && perClip[w.clip] >= budget.perClip) continue;
    heard[i] = true;
    ++used;
    if (isBackground) ++background;
    if (w.clip) ++perClip[w.clip];
  }
  return heard;
}

}  // namespace engine::audio
