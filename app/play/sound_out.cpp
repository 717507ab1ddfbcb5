/*
 * Hooks into the audio system for as long as the object lives and turns its sound events into
 * mixer voices, kept in one table by source id. Events may add or remove a voice at any time; the
 * per-frame call then updates volumes and drops voices that have ended. The destructor detaches
 * the sink first, because the sink captures this object.
 */
#include "app/play/sound_out.h"

#include <algorithm>
#include <utility>

#include "engine/audio/audio_system.h"

namespace app {

SoundOut::SoundOut(engine::AudioSystem& system, engine::render::AudioOut& out) : system_(system), out_(out) {
  system_.setEventSink([this](const engine::SoundEvent& e) { onEvent(e); });
}

SoundOut::~SoundOut() {
  system_.setEventSink(nullptr);
  for (auto& [source, voice] : voices_) out_.stop(voice);
}

void SoundOut::onEvent(const engine::SoundEvent& e) {
  const std::uint64_t key = e.source.packed();
  // The old voice goes whatever the event's kind, so a source holds at most one voice and a
  // restart replaces its sound.
  if (auto it = voices_.find(key); it != voices_.end()) {
    out_.stop(it->second);
    voices_.erase(it);
  }
  if (e.kind != engine::SoundEvent::Kind::Start || !e.clip || e.clip->file.empty() || !out_.isOpen()) return;
  std::string error;
  engine::render::ClipId clip = out_.load(e.clip->file, error);
  if (!clip) {
    if (!error.empty() && warned_.insert(error).second) warnings_.push_back(error);
    return;
  }
  engine::render::Voice voice = out_.play(clip, e.volume, e.loop, e.offset);
  if (voice != engine::render::Voice{}) voices_[key] = voice;
}

void SoundOut::afterFrame() {
  out_.setMasterVolume(std::clamp(engine::AudioListener::volume, 0.0f, 1.0f));
  for (const engine::SoundVoice& v : system_.voices())
    if (auto it = voices_.find(v.source.packed()); it != voices_.end()) out_.setVolume(it->second, v.volume);
  // One-shot sounds that ended in the mixer leave the table.
  std::erase_if(voices_, [&](const auto& entry) { return !out_.isPlaying(entry.second); });
}

std::vector<std::string> SoundOut::takeWarnings() {
  return std::exchange(warnings_, {});
}

}  // namespace app
