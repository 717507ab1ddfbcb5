#pragma once
// The steps of one scenario file, played in order against a running app: frames, waits,
// expectations, calls, writes, objects added and removed, pointer, touches and keys.
//
// The one interpreter of steps. It is resumable across frames: `beforeFrame` plays steps until one
// waits for a frame, and the host then runs that frame, so the headless runner (`run`, which runs the
// frames itself) and the desktop player (which runs them from its window's loop) play a file alike.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/host/bridge.h"
#include "app/script/paths.h"
#include "engine/core/reflect.h"

namespace app::script {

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

  /// Plays the steps in order headless, running each frame they wait for. Failed expectations are
  /// printed and counted in `tally`; the first step that cannot be played throws Malformed.
  void run(const Value& steps, Tally& tally);

  /// Starts the steps (which must outlive the player) without playing any.
  void begin(const Value& steps, Tally& tally);
  /// Plays steps until one waits for a frame, and feeds that frame's input: true when the host must
  /// now run one frame, false once every step is done. Throws Malformed as `run` does.
  bool beforeFrame();
  bool finished() const { return !wait_ && steps_ && next_ >= steps_->size(); }
  /// The length the steps give the frame that `beforeFrame` just asked for (a recorded session's
  /// "frameTimes"), or none: the host's own length then.
  std::optional<double> frameLength() const;
  /// The expectations so far (after `begin`).
  const Tally& tally() const { return *tally_; }
  /// What starts every line printed about the file.
  const std::string& label() const { return label_; }

 private:
  // A step that runs frames until it is done.
  struct Wait {
    enum Kind { Frames, FrameTimes, GameSeconds, RealSeconds, Until } kind = Frames;
    long framesLeft = 0;
    std::size_t nextLength = 0;                    // frameTimes: how many of its frames have been asked for
    double seconds = 0, start = 0, realStart = 0;  // seconds, realSeconds
    double gameEnd = 0, realEnd = 0;               // until
    const Value* step = nullptr;
    std::string member, op;
  };

  // One form of step: its name (the key that names the step), the other keys it takes ("note" goes
  // with every step) and what plays it. A new form is one more row of `forms()` and its handler.
  struct Form {
    const char* name;
    const char* keys;  // space-separated
    void (StepPlayer::*play)(const Value& s);
  };
  static const std::vector<Form>& forms();
  static const Form* formNamed(const std::string& name);

  bool waitWantsFrame();
  void feedFrameInput();
  [[noreturn]] void malformed(const std::string& reason) const;
  void play(const Value& s);
  void checkKeys(const Value& s, const Form& form) const;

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
  void frames(const Value& s);
  void gameSeconds(const Value& s);
  void realSeconds(const Value& s);
  void waitSeconds(const Value& s, bool unscaled);
  void frameTimes(const Value& s);

  // Expectations.
  void expectNow(const Value& s);
  void until(const Value& s);
  void print(const Value& s);
  void expect(const Value& s, bool waitUntil);
  bool holds(const Value& s, const std::string& member, const std::string& op, std::string* seen);
  void failure(const std::string& member, const std::string& text, const Value& s);
  void expectationFailed(const Value& s, const std::string& member, const std::string& op,
                         const std::string& seen);

  // Acting.
  void call(const Value& s);
  void set(const Value& s);
  void spawn(const Value& s);
  void create(const Value& s);
  void destroy(const Value& s);
  void screen(const Value& s);
  void safeArea(const Value& s);

  // Input (step_input.cpp).
  void pointer(const Value& s);
  void touch(const Value& s);
  void key(const Value& s);
  void keyDown(const Value& s);
  void keyUp(const Value& s);
  std::optional<engine::Vec2> pointFor(const Value& s, bool required, bool* touchable);
  Phase phaseOf(const std::string& name) const;

  std::string label_;
  engine::App& app_;
  IdMap ids_;
  Paths paths_;
  double frameTime_;
  size_t step_ = 0;
  const Value* steps_ = nullptr;
  size_t next_ = 0;
  std::optional<Wait> wait_;
  Tally* tally_ = nullptr;
  // Where each finger (0 is the primary pointer) was last, and which are held.
  std::map<int, engine::Vec2> fingerAt_;
  std::map<int, bool> fingerHeld_;
  std::optional<engine::Ref<engine::SceneObject>> pointerOver_;
  // Keys: presses not yet given, and keys that went down in the last frame (lower case).
  std::deque<std::string> keyQueue_;
  std::vector<std::string> keysDown_;
};

}  // namespace app::script
