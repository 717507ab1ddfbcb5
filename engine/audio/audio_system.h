#pragma once
// The sound module's hook into the frame: advances every playing source by the frame's unscaled time
// (after the per-frame updates) and tells hosts what to play.
//
// A host with an audio device sets an event sink (told of every start and stop as it happens, also
// those made between frames) and reads voices() after each World::step for volumes; it mixes the
// clips' files itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

struct SoundEvent {
  enum class Kind : std::uint8_t {
    Start,  ///< the source now plays `clip` from `offset` seconds; replaces whatever it played
    Stop,   ///< the source fell silent (stopped, ended, disabled or removed)
  };
  Kind kind = Kind::Start;
  ObjectId source;
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;  ///< the source's own volume; AudioListener::volume applies on top
  bool loop = false;
  double offset = 0;  ///< seconds into the clip
};

struct SoundVoice {
  ObjectId source;
  std::shared_ptr<const AudioClip> clip;
  double time = 0;   ///< playback position, seconds
  float volume = 1;  ///< the source's own volume
  bool loop = false;
  /// Counts the source's starts: a new number is the clip begun again (from `startOffset`) since it was
  /// last seen, not the same sound going on.
  std::uint32_t starts = 0;
  double startOffset = 0;
  Vec3 position;  ///< the source object's world position
  bool spatial = true;
  float minDistance = 10, maxDistance = 100, rolloff = 1;
  int priority = 128;
};

class AudioSystem : public WorldSystem {
 public:
  void afterUpdate(World& world) override;
  void componentRemoved(Component& c) override;
  void worldClosing(World&) override { closing_ = true; }

  /// Receives every start and stop, in order; none is kept when no sink is set.
  void setEventSink(std::function<void(const SoundEvent&)> sink) { sink_ = std::move(sink); }
  /// Every source that is sounding, in the order they started.
  std::vector<SoundVoice> voices() const;

 private:
  bool closing_ = false;  // the world is going away: its removals need no bookkeeping
  friend class AudioSource;
  void started(AudioSource& s);
  void stopped(AudioSource& s);
  void waiting(AudioSource& s);
  void keep(AudioSource& s);

  std::vector<Ref<AudioSource>> active_;  // playing or waiting to start
  void emit(const SoundEvent& e) const {
    if (sink_) sink_(e);
  }
  std::function<void(const SoundEvent&)> sink_;
};

/// Adds the AudioSystem to a world (once).
AudioSystem& installAudio(World& world);
/// Registers AudioSource and AudioListener with the reflection registry.
void registerAudioTypes();

}  // namespace engine
