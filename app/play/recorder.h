#pragma once
// A session in the window written down as a scenario file, so that `shamble run FILE` plays it again
// headless (and `shamble play --script FILE` in the window): the scene, the seed, the screen, the settings
// and the save it started from, every input in the frame it came in, every frame's length, and at the end
// expectations of the state the session ended in, so that a replay checks itself.
//
// Inputs are written as they happen, not frame by frame: a key held for 200 frames is a keyDown, one
// "frameTimes" step with 200 lengths, and a keyUp.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/host/bridge.h"
#include "engine/core/app.h"

namespace app {

class SessionRecorder : public host::InputObserver {
 public:
  explicit SessionRecorder(std::filesystem::path file) : file_(std::move(file)) {}

  /// Notes what the session starts from: call once the scene is loaded and before the first frame.
  void start(engine::App& app, const engine::Value& scene, std::uint64_t seed);
  /// The length a frame will be given: frames are recorded to the microsecond, so that the replay's
  /// lengths, read back from the file, are the very same numbers.
  static double quantize(double seconds);
  /// A frame of `seconds` (quantized) has run.
  void endFrame(engine::App& app, double seconds);
  /// Appends the expectations of the state the session ended in and writes the file. False with `error`.
  bool finish(engine::App& app, std::string* error);
  int frames() const { return frames_; }

  void pointer(host::Phase phase, engine::Vec2 at) override;
  void touch(int finger, host::Phase phase, engine::Vec2 at) override;
  void key(const std::string& key, bool down) override;
  void called(const std::string& path, const std::string& operation) override;

 private:
  void flushFrames();
  void add(nlohmann::ordered_json step);

  std::filesystem::path file_;
  nlohmann::ordered_json header_;
  std::vector<nlohmann::ordered_json> steps_;
  std::vector<double> pendingFrames_;  // frames since the last input, written as one step
  int frames_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace app
