#pragma once
// Which of the sounding sources are heard. A phone mixes a few dozen voices at most, and a street of
// zombies that growl together would take them all and bury the gunfire; so the sources are ranked by
// importance (their priority), then by how loud they reach the listener, newest first on a tie, and the
// voices go down that list. A crowd takes few of them: one clip sounds at most `perClip` times at once,
// and background sources (priority above 128) share `background` voices. A source that misses out is
// held back, not forgotten: it is heard again, from where it has got to, as soon as it ranks high enough.
// And a shot is never drowned: the most important sounds duck the background for a moment as they start.
#include <cstdint>
#include <span>
#include <vector>

namespace engine::audio {

/// The gain distance gives a source, as the mixer applies it: full within `minDistance`, then
/// min / (min + rolloff * (d - min)), no quieter past `maxDistance`.
float distanceGain(float distance, float minDistance, float maxDistance, float rolloff);

struct VoiceBudget {
  int voices = 24;                                 ///< voices mixed at once
  int perClip = 3;                                 ///< voices one clip may have at once
  int background = 8;                              ///< voices that background sources share
  float audible = 1e-3f;                           ///< a gain below this is not worth a voice
  static constexpr int kBackgroundPriority = 128;  ///< priorities above it are background

  /// Sounds this important or more (shots, explosions) duck the background when they start: its gain
  /// drops to `duckTo` at once, stays there `duckHold` seconds, then comes back over `duckRelease`.
  int duckingPriority = 32;
  float duckTo = 0.5f, duckHold = 0.15f, duckRelease = 0.35f;
  /// The background's gain `since` seconds after the last ducking sound began (1 when none has).
  float duckGain(double since) const;
};

struct VoiceWish {
  float gain = 1;              ///< how loud it reaches the listener: volume x distance gain
  int priority = 128;          ///< 0 most important .. 256 least
  const void* clip = nullptr;  ///< the clip's identity, for the per-clip limit
  std::uint64_t order = 0;     ///< larger is newer
};

/// For each wish, in the order given, whether it gets a voice.
std::vector<bool> chooseVoices(std::span<const VoiceWish> wishes, const VoiceBudget& budget = {});

}  // namespace engine::audio
