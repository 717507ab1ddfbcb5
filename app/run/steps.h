#pragma once
// The steps of one scenario file, played in order against a running app: frames, waits,
// expectations, calls, writes, objects added and removed, pointer, touches and keys.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/host/bridge.h"
#include "app/run/paths.h"

namespace app::run {

using host::IdMap;
using host::Phase;

/// A file that cannot be played: where ("file", "scene" or "step K") and why.
struct Malformed {
  std::string where;
  std::string reason;
};

/// Expectations of one file so far.
struct Tally {
  int passed = 0;
  int failed = 0;
};

class StepPlayer {
 public:
  /// `label` starts every line printed about the file (its path as given).
  StepPlayer(std::string label, engine::App& app, double frameTime);

  /// Ids usable as #id: the scene's, then those that spawn and create steps give.
  IdMap& ids() { return ids_; }

  /// Plays the steps in order. Failed expectations are printed and counted in `tally`; the first
  /// step that cannot be played throws Malformed.
  void run(const Value& steps, Tally& tally);

 private:
  [[noreturn]] void malformed(const std::string& reason) const;
  void play(const Value& s);
  void checkKeys(const Value& s, const std::string& name) const;

  // Reading the step.
  std::string text(const Value& s, const char* key) const;
  double number(const Value& s, const char* key, double lo, double hi) const;
  std::optional<engine::Vec3> vec3(const Value& s, const char* key) const;
  Value substitute(const Value& v) const;
  Value substituteForContent(const Value& v) const;
  engine::Object& targetAt(const std::string& path) const;
  engine::SceneObject& objectAt(const std::string& path) const;
  std::optional<engine::Vec3> relativeBase(const Value& s) const;
  void addIds(const IdMap& made);

  // Time.
  void frame();
  void waitSeconds(const Value& s, bool unscaled);

  // Expectations.
  void expect(const Value& s, bool waitUntil);
  bool holds(const Value& s, const std::string& member, const std::string& op, std::string* seen);
  void failure(const std::string& member, const std::string& text, const Value& s);

  // Acting.
  void call(const Value& s);
  void spawn(const Value& s);
  void create(const Value& s);
  void destroy(const Value& s);
  void pointer(const Value& s);
  void touch(const Value& s);
  std::optional<engine::Vec2> pointFor(const Value& s, bool required);
  Phase phaseOf(const std::string& name) const;

  std::string label_;
  engine::App& app_;
  IdMap ids_;
  Paths paths_;
  double frameTime_;
  size_t step_ = 0;
  Tally* tally_ = nullptr;
  // Where each finger (0 is the primary pointer) was last, and which are held.
  std::map<int, engine::Vec2> fingerAt_;
  std::map<int, bool> fingerHeld_;
  std::optional<engine::Ref<engine::SceneObject>> pointerOver_;
  // Keys: presses not yet given, and keys that went down in the last frame (lower case).
  std::deque<std::string> keyQueue_;
  std::vector<std::string> keysDown_;
};

}  // namespace app::run
