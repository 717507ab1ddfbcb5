#pragma once
// Makes heard what the game's sound sources play. After each frame it takes every sounding source,
// gives the most important and loudest of them the mixer's voices (the voice budget), places them
// around the listener on the level's camera, ducks the background under each shot, and sets the
// master to the listener's volume times the player's own volume setting.
//
// A clip is decoded the first time it is heard (a long one is streamed instead, and kept fed here each
// frame). A clip of several takes plays another take at each start than at its last one, so that no two
// shots of a burst are the same.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/out/audio_out.h"
#include "engine/audio/voice_budget.h"
#include "engine/core/object.h"

namespace engine {
class AudioClip;
class AudioSystem;
class World;
}  // namespace engine

namespace engine::present {

/// What the budget did over a run, for the closing line.
struct SoundFigures {
  int peakVoices = 0;  ///< most voices heard at once
  int started = 0;     ///< sounds begun and heard
  int heldBack = 0;    ///< sounds begun that the budget kept from being heard (at their start)
  std::string text() const;
};

class SoundOut {
 public:
  /// Listens to `world`'s sound from now on; `out` may be closed (then nothing is heard). All must outlive
  /// this.
  SoundOut(engine::World& world, engine::AudioSystem& system, engine::audio::AudioOut& out,
           engine::audio::VoiceBudget budget = {});
  ~SoundOut();
  SoundOut(const SoundOut&) = delete;
  SoundOut& operator=(const SoundOut&) = delete;

  /// The player's own setting, on top of the game's listener volume: 0 to 1, and muted or not.
  void setPlayerVolume(float volume, bool muted);
  /// After each frame: starts, stops, the budget, positions and volumes.
  void afterFrame();
  /// Sources being heard now.
  int playingCount() const;
  const SoundFigures& figures() const { return figures_; }
  /// Lines to warn about (a clip that cannot be played), each once; cleared by the call.
  std::vector<std::string> takeWarnings();

 private:
  struct Tracked {
    engine::audio::Voice voice;
    std::uint32_t starts = 0;
    std::uint64_t order = 0;
    bool fresh = false;     // begun in this frame: plays from its start offset
    bool counted = false;   // its start was counted as heard or as held back
    bool finished = false;  // its voice played to the end: not to be started again
    int take = 0;           // which of the clip's takes it plays
    bool looping = false;
    engine::audio::VoiceParams params;  // as last heard
  };
  // A one-shot's voice let go by a restart of its source, fading out.
  struct Fading {
    engine::audio::Voice voice;
    engine::audio::VoiceParams params;
    double since = 0;  // unscaled time
  };
  static constexpr double kTailFadeSeconds = 0.15;
  void fadeTails(double now);
  engine::audio::BufferId bufferOf(const engine::AudioClip& clip, int take);
  int nextTake(const engine::AudioClip& clip, std::uint64_t order);
  engine::audio::Voice start(const engine::AudioClip& clip, int take, const engine::audio::VoiceParams& p,
                             double offset);
  void warn(const std::string& line);

  engine::World& world_;
  engine::AudioSystem& system_;
  engine::audio::AudioOut& out_;
  engine::audio::VoiceBudget budget_;
  std::map<std::uint64_t, Tracked> tracked_;  // by the source's packed id
  // Each clip's buffers, one a take, loaded the first time it is heard (empty: it cannot be played).
  std::map<std::string, std::vector<engine::audio::BufferId>> buffers_;  // by the clip's file (or name)
  std::map<std::string, int> lastTake_;
  std::vector<Fading> fading_;
  std::uint64_t nextOrder_ = 1;
  double lastDuck_ = -1;  // unscaled time the last ducking sound began
  float playerVolume_ = 1;
  bool muted_ = false;
  SoundFigures figures_;
  std::vector<std::string> warnings_;
  std::set<std::string> warned_;
};

}  // namespace engine::present
