#pragma once
// A scenario file's steps driving a windowed run: between frames it does what the steps say (press,
// touch, call, wait), and each frame the player runs counts as one of the scenario's frames.
// Expectations are checked as they come; a failed one is printed like `shamble run` prints it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/host/bridge.h"
#include "engine/core/reflect.h"

namespace app {

class ScriptDriver {
 public:
  /// Reads a scenario file; null and `error` ("FILE: where: reason") when it is not one.
  static std::unique_ptr<ScriptDriver> read(const std::filesystem::path& file, std::string& error);

  const engine::Value& scene() const { return doc_["scene"]; }
  std::uint64_t seed() const;
  /// Seconds a frame lasts in the run; 1/60 unless the file says.
  double frameTime() const;
  /// Settings and the save file the run starts with. False and `error` when they do not fit.
  bool prepare(engine::App& app, std::string& error) const;

  /// Does every step up to the next one that waits for frames. False and `error` ("FILE: step K:
  /// reason") when a step is malformed; the run then stops.
  bool beforeFrame(engine::App& app, host::IdMap& ids, std::string& error);
  bool finished() const { return next_ >= doc_["steps"].size() && !waiting(); }
  int passed() const { return passed_; }
  int failed() const { return failed_; }

 private:
  struct Wait {
    enum Kind { Frames, GameSeconds, RealSeconds, Until } kind;
    int frames = 0;
    double start = 0, realStart = 0, seconds = 0, timeout = 0;
    size_t step = 0;
  };
  ScriptDriver(std::filesystem::path file, engine::Value doc)
      : file_(std::move(file)), doc_(std::move(doc)) {}
  bool waiting() const { return wait_.has_value(); }
  bool stillWaiting(engine::App& app, host::IdMap& ids);
  void play(engine::App& app, host::IdMap& ids, const engine::Value& step);
  void framePrelude(engine::App& app, host::IdMap& ids);
  void expect(engine::App& app, host::IdMap& ids, const engine::Value& step, size_t index, bool untilStep,
              bool* holdsNow);
  void fail(size_t step, const std::string& member, const std::string& text, const engine::Value& note);

  std::filesystem::path file_;
  engine::Value doc_;
  size_t next_ = 0, current_ = 0;
  std::optional<Wait> wait_;
  int passed_ = 0, failed_ = 0;
  engine::Vec2 pointerAt_;
  bool pointerHeld_ = false;
  std::optional<engine::Ref<engine::SceneObject>> pointerOver_;
  std::optional<std::string> keyDown_, keyUp_;
};

}  // namespace app
