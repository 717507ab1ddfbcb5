#include "engine/present/sound_out.h"

#include <algorithm>
#include <cstdio>
#include <span>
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
  for (const Fading& f : fading_) out_.stop(f.voice);
}

void SoundOut::fadeTails(double now) {
  std::erase_if(fading_, [&](const Fading& f) {
    const float left = 1.0f - static_cast<float>((now - f.since) / kTailFadeSeconds);
    if (left <= 0 || !out_.isPlaying(f.voice)) {
      out_.stop(f.voice);
      return true;
    }
    engine::audio::VoiceParams p = f.params;
    p.gain *= left * left;
    out_.update(f.voice, p);
    return false;
  });
}

void SoundOut::setPlayerVolume(float volume, bool muted) {
  playerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  muted_ = muted;
}

namespace {

std::string keyOf(const engine::AudioClip& clip) {
  return clip.file.empty() ? clip.name() : clip.file.string();
}

}  // namespace

void SoundOut::warn(const std::string& line) {
  if (!line.empty() && warned_.insert(line).second) warnings_.push_back(line);
}

// The first time a clip is heard, every take is decoded and handed to the mixer; the samples go then.
engine::audio::BufferId SoundOut::bufferOf(const engine::AudioClip& clip, int take) {
  const std::string key = keyOf(clip);
  auto [it, fresh] = buffers_.try_emplace(key);
  if (fresh) {
    Result<std::shared_ptr<const engine::audio::PcmData>> decoded = clip.decode();
    std::string error = decoded.error();
    const std::shared_ptr<const engine::audio::PcmData> pcm = decoded ? *decoded : nullptr;
    const int takes = std::max(1, clip.takes);
    if (pcm && pcm->frames() % takes != 0) error = key + ": its samples do not split into its takes";
    if (pcm && error.empty()) {
      const std::size_t each = pcm->samples.size() / takes;
      for (int k = 0; k < takes; ++k) {
        engine::audio::BufferId id =
            out_.load(key + "#" + std::to_string(k), std::span(pcm->samples).subspan(k * each, each),
                      pcm->channels, pcm->sampleRate, &error);
        if (!id) break;
        it->second.push_back(id);
      }
      if (static_cast<int>(it->second.size()) != takes) it->second.clear();
    }
    warn(error);
  }
  return take >= 0 && take < static_cast<int>(it->second.size()) ? it->second[take] : 0;
}

// Another take than the clip's last one, drawn from the order sounds began in (the same run sounds the
// same).
int SoundOut::nextTake(const engine::AudioClip& clip, std::uint64_t order) {
  const int takes = std::max(1, clip.takes);
  if (takes == 1) return 0;
  std::uint64_t h = (order + 0x632BE59BD9B4E019ull) * 0xD1B54A32D192ED03ull;
  h ^= h >> 31;
  auto [it, fresh] = lastTake_.try_emplace(keyOf(clip), -1);
  int take = static_cast<int>(h % static_cast<std::uint64_t>(takes));
  if (!fresh && take == it->second) take = (take + 1 + static_cast<int>((h >> 17) % (takes - 1))) % takes;
  it->second = take;
  return take;
}

engine::audio::Voice SoundOut::start(const engine::AudioClip& clip, int take,
                                     const engine::audio::VoiceParams& p, double offset) {
  if (clip.streamed()) {
    Result<std::unique_ptr<engine::audio::PcmStream>> stream = clip.openStream();
    if (!stream) {
      warn(stream.error());
      return {};
    }
    return out_.playStream(*std::move(stream), p, offset);
  }
  engine::audio::BufferId buffer = bufferOf(clip, take);
  return buffer ? out_.play(buffer, p, offset) : engine::audio::Voice{};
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
      // Begun (again) since the last frame: a new sound, whatever the old one was doing. A one-shot cut
      // short by its own restart (the next shot of a burst) fades out under it instead of stopping dead,
      // so the shots' tails overlap as they do in a street.
      if (!fresh && !t.looping && out_.isPlaying(t.voice))
        fading_.push_back({t.voice, t.params, world_.time().unscaledTime});
      else
        out_.stop(t.voice);
      t = Tracked{};
      t.starts = v.starts;
      t.order = nextOrder_++;
      t.fresh = true;
      if (v.clip) t.take = nextTake(*v.clip, t.order);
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
    t.params = p;
    t.looping = v.loop;
    if (t.voice != engine::audio::Voice{}) {
      if (out_.isPlaying(t.voice)) {
        out_.update(t.voice, p);
        continue;
      }
      // Its voice played to the end, a moment before the game's own clock says so.
      t.voice = {};
      if (!v.loop) t.finished = true;
    }
    if (t.finished || !v.clip || !v.clip->audible() || !out_.isOpen()) continue;
    // A fresh start plays from where it began (so its attack is heard); one let in later, from where it has
    // got to.
    t.voice = start(*v.clip, t.take, p, fresh ? v.startOffset : v.time);
    if (t.voice != engine::audio::Voice{} && !t.counted) {
      ++figures_.started;
      t.counted = true;
    }
  }
  fadeTails(now);
  for (const std::string& line : out_.pump()) warn(line);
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
