/*
 * Keeps the list of sources that play or wait, and turns their changes into events for the host's
 * sink. started() and waiting() put a source on the list, afterUpdate() advances each one and then
 * sweeps out the idle, and voices() reads what is left. stopped() only emits, so its source stays
 * listed until a sweep or its removal.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine {

namespace {
SoundEvent startEvent(const AudioSource& s) {
  return SoundEvent{SoundEvent::Kind::Start,      s.id(), s.clip(), s.volume, s.loop,
                    static_cast<double>(s.time())};
}
SoundEvent stopEvent(const AudioSource& s) {
  return SoundEvent{SoundEvent::Kind::Stop, s.id(), s.clip(), s.volume, s.loop, 0};
}
}  // namespace

void AudioSystem::keep(AudioSource& s) {
  // One entry per source, even when it is restarted: a second would advance its playback twice a
  // frame.
  if (std::find(active_.begin(), active_.end(), &s) == active_.end()) active_.push_back(&s);
}

void AudioSystem::started(AudioSource& s) {
  keep(s);
  emit(startEvent(s));
  s.world().trace("sound " + s.clip()->name() + " on " + s.name());
}

void AudioSystem::waiting(AudioSource& s) {
  keep(s);
}

void AudioSystem::stopped(AudioSource& s) {
  emit(stopEvent(s));
}

void AudioSystem::afterUpdate(World& world) {
  double dt = world.time().unscaledDeltaTime;
  for (const Ref<AudioSource>& ref : active_) {
    AudioSource* s = ref.get();
    if (!s) continue;
    // Copied every frame so that a change to the public `loop` field reaches a clip already
    // playing.
    s->playback_.loop = s->loop;
    audio::PlaybackEvents e = s->playback_.advance(dt);
    // Start is handled before end, so an advance that reports both sends the host Start, then
    // Stop.
    if (e.started) {
      s->countStart(0);
      emit(startEvent(*s));
      world.trace("sound " + s->clip()->name() + " on " + s->name());
    }
    if (e.ended) emit(stopEvent(*s));
  }
  // Swept after the loop, since erasing inside it would invalidate the iteration.
  std::erase_if(active_, [](const Ref<AudioSource>& r) {
    AudioSource* s = r.get();
    return !s || !(s->playback_.isPlaying() || s->playback_.isWaiting());
  });
}

void AudioSystem::componentRemoved(Component& c) {
  if (closing_) return;
  if (auto* s = dynamic_cast<AudioSource*>(&c)) std::erase(active_, Ref<AudioSource>(s));
}

std::vector<SoundVoice> AudioSystem::voices() const {
  std::vector<SoundVoice> out;
  for (const Ref<AudioSource>& ref : active_)
    if (AudioSource* s = ref.get(); s && s->isPlaying())
      out.push_back(SoundVoice{s->id(), s->clip(), s->playback_.time(), s->volume, s->loop, s->starts_,
                               s->startOffset_, s->object().transform().position(), s->spatial,
                               s->minDistance, s->maxDistance, s->rolloff, s->priority});
  return out;
}

AudioSystem& installAudio(World& world) {
  if (AudioSystem* s = world.system<AudioSystem>()) return *s;
  return *world.addSystem(std::make_unique<AudioSystem>());
}

void registerAudioTypes() {
  registerType<AudioSource>();
  registerType<AudioListener>();
}

}  // namespace engine
