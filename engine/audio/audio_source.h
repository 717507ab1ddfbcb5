#pragma once
// A sound source on a scene object: plays one clip at a time, once or looping, now or after a delay.
// Its playback position advances with unscaled time, so sound goes on while the game is paused.
// Headless, nothing is heard, but every figure (isPlaying, time) behaves as it would with sound.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/playback.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
  SHAMBLE_COMPONENT(AudioSource)

 public:
  bool loop = false;
  /// Plays the clip each time the source becomes enabled and active (scene start, activation).
  bool playOnAwake = true;
  /// 0 (silent) to 1 (full); multiplied by AudioListener::volume when mixed.
  float volume = 1;
  /// Heard from where its object stands (fall-off with distance, panned by side); false plays it at the
  /// listener, neither fading nor panned (music, interface sounds).
  bool spatial = true;
  /// Within this distance of the listener the source is heard at full volume (world units, > 0).
  float minDistance = 10;
  /// Beyond this distance it grows no quieter (world units, >= minDistance).
  float maxDistance = 100;
  /// How fast it fades between the two: the gain is min / (min + rolloff * (distance - min)); 0 never fades.
  float rolloff = 1;
  /// 0 (most important) to 256 (least). When more sources sound than there are voices, the least
  /// important and quietest are the ones not heard; sources above 128 are background sounds, which
  /// share a few voices between them.
  int priority = 128;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  /// Giving the source another clip stops what it plays.
  void setClip(std::shared_ptr<const AudioClip> clip);

  /// Plays the clip from its start (again, if it is playing). Does nothing without a clip, or while
  /// the source is disabled or its object inactive.
  void play();
  /// Plays from the start after `delaySeconds` of unscaled time; not playing until then.
  void playDelayed(float delaySeconds);
  void stop();
  bool isPlaying() const { return playback_.isPlaying(); }
  /// Playback position in seconds, [0, clip length).
  float time() const { return static_cast<float>(playback_.time()); }
  void setTime(float seconds);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* system() const;
  void started();
  void countStart(double offset);

  std::uint32_t starts_ = 0;  // how many times it began to sound: hosts tell a restart from a long play
  double startOffset_ = 0;    // where in the clip the last start began
  audio::Playback playback_;
  std::shared_ptr<const AudioClip> clip_;
};

/// The global listener: the volume all sound is heard at.
class AudioListener {
  SHAMBLE_TYPE(AudioListener)

 public:
  /// 0 mutes everything, 1 is full; hosts clamp it into [0, 1] when mixing. Back to 1 for every new app.
  static inline float volume = 1;
};

}  // namespace engine
