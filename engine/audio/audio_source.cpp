/*
 * Turns calls on a sound source into changes of its playback, and then tells the world's audio
 * system what to announce or keep advancing. Playback is changed first, so the system sees the new
 * state. Without a world or an audio system the playback still changes, but nobody is told.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace engine {

AudioSystem* AudioSource::system() const {
  World* w = object().world();
  return w ? w->system<AudioSystem>() : nullptr;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  // Taken before stop(), because the state before it decides whether a stop is reported; an idle
  // source reports none.
  bool sounding = playback_.isPlaying() || playback_.isWaiting();
  playback_.stop();
  clip_ = std::move(clip);
  playback_.setClipLength(clip_ ? clip_->length : 0);
  if (sounding)
    if (AudioSystem* s = system()) s->stopped(*this);
}

void AudioSource::play() {
  if (!clip_ || !isActiveAndEnabled() || isBeingDestroyed()) return;
  playback_.play();
  if (playback_.isPlaying()) started();
}

void AudioSource::playDelayed(float delaySeconds) {
  if (!clip_ || !isActiveAndEnabled() || isBeingDestroyed()) return;
  // A delay of zero or less starts at once and never goes through the waiting state.
  if (delaySeconds <= 0) return play();
  bool wasPlaying = playback_.isPlaying();
  playback_.playDelayed(delaySeconds);
  if (AudioSystem* s = system()) {
    // A playing source falls silent until the delay has run out, so its stop is reported now and
    // its new start later.
    if (wasPlaying) s->stopped(*this);
    if (playback_.isWaiting()) s->waiting(*this);
  }
}

void AudioSource::stop() {
  bool sounding = playback_.isPlaying() || playback_.isWaiting();
  playback_.stop();
  if (sounding)
    if (AudioSystem* s = system()) s->stopped(*this);
}

void AudioSource::setTime(float seconds) {
  playback_.setTime(seconds);
  // A jump in a sounding clip is heard as the clip starting again from there.
  if (playback_.isPlaying()) started();
}

void AudioSource::started() {
  if (AudioSystem* s = system()) s->started(*this);
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  stop();
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.property(
       "clip", [](const AudioSource& a) { return a.clip(); },
       [](AudioSource& a, std::shared_ptr<const AudioClip> c) { a.setClip(std::move(c)); })
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("volume", &AudioSource::volume)
      .property("isPlaying", [](const AudioSource& a) { return a.isPlaying(); })
      .property(
          "time", [](const AudioSource& a) { return a.time(); },
          [](AudioSource& a, float s) { a.setTime(s); }, Access::Private)
      .op("Play", &AudioSource::play)
      .op("PlayDelayed", &AudioSource::playDelayed)
      .op("Stop", &AudioSource::stop)
      .validate([](const AudioSource& a, const Problems& report) {
        // The negated form also catches NaN, for which both comparisons are false.
        if (!(a.volume >= 0 && a.volume <= 1)) report("volume", "must lie in [0, 1]");
      });
}

void AudioListener::reflect(TypeBuilder<AudioListener>& t) {
  t.staticField("volume", &AudioListener::volume).staticReset([] { AudioListener::volume = 1; });
}

}  // namespace engine
