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
  if (delaySeconds <= 0) return play();
  bool wasPlaying = playback_.isPlaying();
  playback_.playDelayed(delaySeconds);
  if (AudioSystem* s = system()) {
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
  countStart(playback_.time());
  if (AudioSystem* s = system()) s->started(*this);
}

void AudioSource::countStart(double offset) {
  ++starts_;
  startOffset_ = offset;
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
      .field("spatial", &AudioSource::spatial)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .field("rolloff", &AudioSource::rolloff)
      .field("priority", &AudioSource::priority)
      .property("isPlaying", [](const AudioSource& a) { return a.isPlaying(); })
      .property(
          "time", [](const AudioSource& a) { return a.time(); },
          [](AudioSource& a, float s) { a.setTime(s); }, Access::Private)
      .op("Play", &AudioSource::play)
      .op("PlayDelayed", &AudioSource::playDelayed)
      .op("Stop", &AudioSource::stop)
      .validate([](const AudioSource& a, const Problems& report) {
        if (!(a.volume >= 0 && a.volume <= 1)) report("volume", "must lie in [0, 1]");
        if (!(a.minDistance > 0 && a.minDistance < 1e6f)) report("minDistance", "must be positive");
        if (!(a.maxDistance >= a.minDistance && a.maxDistance < 1e6f))
          report("maxDistance", "must not be below minDistance");
        if (!(a.rolloff >= 0 && a.rolloff <= 100)) report("rolloff", "must lie in [0, 100]");
        if (a.priority < 0 || a.priority > 256) report("priority", "must lie in [0, 256]");
      });
}

void AudioListener::reflect(TypeBuilder<AudioListener>& t) {
  t.staticField("volume", &AudioListener::volume).staticReset([] { AudioListener::volume = 1; });
}

}  // namespace engine
