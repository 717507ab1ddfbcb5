#include "engine/present/sound_out.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/physics/camera.h"

namespace engine::present {

std::string SoundFigures::text() const {
  char line[160];
  std::snprintf(line, sizeof line,
                "sound: %d started, %d held back by the voice budget, at most %d voices at once", started,
                heldBack, peakVoices);
  return line;
}

namespace {

// A crowd of one kind shares one clip: each growl is sung a little higher or lower (up to about a
// semitone either way, drawn from the order the sounds began in, so the same run sounds the same), so
// that three of them sound like three, not one louder.
float crowdPitch(const engine::SoundVoice& v, std::uint64_t order) {
  if (v.priority <= engine::audio::VoiceBudget::kBackgroundPriority) return 1;
  std::uint64_t h = order * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  float u = static_cast<float>(h % 1001) / 500.0f - 1.0f;  // -1 .. 1
  return 1.0f + 0.05f * u;
}

}  // namespace

SoundOut::SoundOut(engine::World& world, engine::AudioSystem& system, engine::audio::AudioOut& out,
                   engine::audio::VoiceBudget budget)
    : world_(world), system_(system), out_(out), budget_(budget) {}

SoundOut::~SoundOut() {
  for (auto& [source, t] : tracked_) out_.stop(t.voice);
}

void SoundOut::setPlayerVolume(float volume, bool muted) {
  playerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  muted_ = muted;
}

engine::audio::BufferId SoundOut::bufferOf(const engine::AudioClip& clip) {
  if (!clip.pcm) return 0;  // made in code: silent
  std::string error;
  const std::string key = clip.file.empty() ? clip.name() : clip.file.string();
  engine::audio::BufferId id =
      out_.load(key, clip.pcm->samples, clip.pcm->channels, clip.pcm->sampleRate, error);
  if (!id && !error.empty() && warned_.insert(error).second) warnings_.push_back(error);
  return id;
}

void SoundOut::afterFrame() {
  // The listener stands where the level's camera is, facing where it looks.
  engine::Vec3 ear;
  if (engine::Camera* camera = engine::Camera::main(world_)) {
    const engine::Transform& t = camera->object().transform();
    ear = t.position();
    out_.setListener(ear, t.forward(), t.up());
  }
  out_.setMasterVolume(muted_ ? 0.0f : std::clamp(engine::AudioListener::volume, 0.0f, 1.0f) * playerVolume_);

  std::vector<engine::SoundVoice> voices = system_.voices();
  std::vector<engine::audio::VoiceWish> wishes(voices.size());
  std::set<std::uint64_t> present;
  for (std::size_t i = 0; i < voices.size(); ++i) {
    const engine::SoundVoice& v = voices[i];
    const std::uint64_t key = v.source.packed();
    present.insert(key);
    auto [it, fresh] = tracked_.try_emplace(key);
    Tracked& t = it->second;
    if (fresh || t.starts != v.starts) {
      // Begun (again) since the last frame: a new sound, whatever the old one was doing.
      out_.stop(t.voice);
      t = Tracked{};
      t.starts = v.starts;
      t.order = nextOrder_++;
      t.fresh = true;
    }
    float gain = v.volume;
    if (v.spatial)
      gain *= engine::audio::distanceGain(engine::distance(v.position, ear), v.minDistance, v.maxDistance,
                                          v.rolloff);
    wishes[i] = {gain, v.priority, v.clip.get(), t.order};
  }
  // Sources that fell silent (stopped, ended, removed) let go of their voices.
  for (auto it = tracked_.begin(); it != tracked_.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    out_.stop(it->second.voice);
    it = tracked_.erase(it);
  }

  std::vector<bool> heard = engine::audio::chooseVoices(wishes, budget_);
  // A shot or a blast that begins now ducks the background under it.
  const double now = world_.time().unscaledTime;
  for (std::size_t i = 0; i < voices.size(); ++i)
    if (heard[i] && voices[i].priority <= budget_.duckingPriority &&
        tracked_[voices[i].source.packed()].fresh)
      lastDuck_ = now;
  const float duck = lastDuck_ < 0 ? 1.0f : budget_.duckGain(now - lastDuck_);
  for (std::size_t i = 0; i < voices.size(); ++i) {
    const engine::SoundVoice& v = voices[i];
    Tracked& t = tracked_[v.source.packed()];
    float gain = std::clamp(v.volume, 0.0f, 1.0f);
    if (v.priority > engine::audio::VoiceBudget::kBackgroundPriority) gain *= duck;
    engine::audio::VoiceParams p{gain,          v.loop,        v.spatial, v.position,
                                 v.minDistance, v.maxDistance, v.rolloff, crowdPitch(v, t.order)};
    const bool fresh = std::exchange(t.fresh, false);
    if (!heard[i]) {
      if (!t.counted) ++figures_.heldBack;
      t.counted = true;
      out_.stop(t.voice);
      t.voice = {};
      continue;
    }
    if (t.voice != engine::audio::Voice{}) {
      if (out_.isPlaying(t.voice)) {
        out_.update(t.voice, p);
        continue;
      }
      // Its voice played to the end, a moment before the game's own clock says so.
      t.voice = {};
      if (!v.loop) t.finished = true;
    }
    if (t.finished || !v.clip || !out_.isOpen()) continue;
    engine::audio::BufferId buffer = bufferOf(*v.clip);
    if (!buffer) continue;
    // A fresh start plays from where it began (so its attack is heard); one let in later, from where it has
    // got to.
    t.voice = out_.play(buffer, p, fresh ? v.startOffset : v.time);
    if (t.voice != engine::audio::Voice{} && !t.counted) {
      ++figures_.started;
      t.counted = true;
    }
  }
  figures_.peakVoices = std::max(figures_.peakVoices, playingCount());
}

int SoundOut::playingCount() const {
  int n = 0;
  for (const auto& [key, t] : tracked_) n += out_.isPlaying(t.voice);
  return n;
}

std::vector<std::string> SoundOut::takeWarnings() {
  return std::exchange(warnings_, {});
}

}  // namespace engine::present
