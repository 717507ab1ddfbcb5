#pragma once
// Makes heard what the game's sound sources play. After each frame it takes every sounding source,
// gives the most important and loudest of them the mixer's voices (the voice budget), places them
// around the listener on the level's camera, ducks the background under each shot, and sets the
// master to the listener's volume times the player's own volume setting.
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
  };
  engine::audio::BufferId bufferOf(const engine::AudioClip& clip);

  engine::World& world_;
  engine::AudioSystem& system_;
  engine::audio::AudioOut& out_;
  engine::audio::VoiceBudget budget_;
  std::map<std::uint64_t, Tracked> tracked_;  // by the source's packed id
  std::uint64_t nextOrder_ = 1;
  double lastDuck_ = -1;  // unscaled time the last ducking sound began
  float playerVolume_ = 1;
  bool muted_ = false;
  SoundFigures figures_;
  std::vector<std::string> warnings_;
  std::set<std::string> warned_;
};

}  // namespace engine::present
