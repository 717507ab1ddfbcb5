#pragma once
// Makes heard what the game's sound sources play: each source's starts and stops reach a mixer
// channel, with its volume, looping and start offset, all scaled by the listener's volume.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/audio_out.h"

namespace engine {
class AudioSystem;
struct SoundEvent;
}  // namespace engine

namespace app {

class SoundOut {
 public:
  /// Listens to `system` from now on; `out` may be closed (then nothing is heard). Both must outlive this.
  SoundOut(engine::AudioSystem& system, engine::render::AudioOut& out);
  ~SoundOut();
  SoundOut(const SoundOut&) = delete;
  SoundOut& operator=(const SoundOut&) = delete;

  /// After each frame: volumes that changed, and the listener's volume.
  void afterFrame();
  /// Sources being heard now.
  int playingCount() const { return static_cast<int>(voices_.size()); }
  /// Lines to warn about (a clip that cannot be read), each once; cleared by the call.
  std::vector<std::string> takeWarnings();

 private:
  void onEvent(const engine::SoundEvent& e);

  engine::AudioSystem& system_;
  engine::render::AudioOut& out_;
  std::map<std::uint64_t, engine::render::Voice> voices_;  // by the source's packed id
  std::vector<std::string> warnings_;
  std::set<std::string> warned_;
};

}  // namespace app
