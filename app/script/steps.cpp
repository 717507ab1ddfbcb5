/*
 * Plays the steps of a scenario one after another against a running app. `beforeFrame` drives
 * everything: `play` matches a step to its row in `forms`, checks its keys and calls the handler,
 * which either acts at once or leaves a `Wait` that `waitWantsFrame` consults before each frame.
 * `run` adds the loop that steps the world, while another host can call `beforeFrame` and
 * `frameLength` itself. `begin` has to come first, since it sets the steps and the tally that the
 * rest reaches through pointers. A step that cannot be played throws Malformed and ends the play;
 * an expectation that does not hold is printed and counted, and the next step follows.
 */
#include "app/script/steps.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>

#include "app/script/compare.h"
#include "app/script/step_limits.h"
#include "engine/core/scene_object.h"

namespace app::script {
namespace {

using engine::Value;

// Wording for the message in `expect` only. `isComparison` decides what counts as a comparison,
// and the key lists in `forms` decide what a step may carry, so the three have to agree.
constexpr const char* kOps = "eq ne lt le gt ge near contains excludes";

// Matches whole words of a space-separated list: "time" is not found in "tol timeout". An empty
// list holds nothing.
bool inList(const char* list, const std::string& key) {
  std::istringstream words(list);
  std::string w;
  while (words >> w)
    if (w == key) return true;
  return false;
}

// Host errors may end in line breaks, which would break up the reason they are put into. Only the
// end is cut; breaks inside the text stay.
std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

bool isPathForm(const Value& v) {
  return Paths::isPathForm(v);
}

// Whether every number in a value fits the single-precision fields it may be written to.
bool fitsFloats(const Value& v) {
  // Integers need no check, as even the largest 64-bit one (about 1.8e19) is far below the float
  // limit of about 3.4e38. A double such as 1e39 fails, and so does a NaN, because it compares
  // false.
  if (v.is_number_float()) return std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
  if (v.is_array() || v.is_object())
    for (auto& e : v)
      if (!fitsFloats(e)) return false;
  return true;
}

}  // namespace

// Every form of step, with the keys it takes besides its own name and "note", and its handler.
const std::vector<StepPlayer::Form>& StepPlayer::forms() {
  // Built once, on the first call, and never changed, so the pointers that `formNamed` hands out
  // stay valid. `play` also searches the key lists here to tell a misspelt step from a companion
  // key.
  static const std::vector<Form> table = {
      {"frames", "", &StepPlayer::frames},
      {"seconds", "", &StepPlayer::gameSeconds},
      {"realSeconds", "", &StepPlayer::realSeconds},
      {"call", "args", &StepPlayer::call},
      {"set", "value", &StepPlayer::set},
      {"expect", "eq ne lt le gt ge near contains excludes tol", &StepPlayer::expectNow},
      {"until", "eq ne lt le gt ge near contains excludes tol timeout", &StepPlayer::until},
      {"print", "", &StepPlayer::print},
      {"spawn", "id position rotation parent relativeTo override", &StepPlayer::spawn},
      {"create", "parent relativeTo", &StepPlayer::create},
      {"destroy", "", &StepPlayer::destroy},
      {"pointer", "at over", &StepPlayer::pointer},
      {"touch", "finger at over", &StepPlayer::touch},
      {"key", "", &StepPlayer::key},
      {"keyDown", "", &StepPlayer::keyDown},
      {"keyUp", "", &StepPlayer::keyUp},
      {"frameTimes", "", &StepPlayer::frameTimes},
      {"screen", "", &StepPlayer::screen},
      {"safeArea", "", &StepPlayer::safeArea},
  };
  return table;
}

// Null for a key that names no step, which is how `play` passes over companion keys. The match is
// exact, including case.
const StepPlayer::Form* StepPlayer::formNamed(const std::string& name) {
  for (const Form& f : forms())
    if (name == f.name) return &f;
  return nullptr;
}

// Members are built in the order the header declares them, so `ids_` has to stay declared before
// `paths_`, which receives it here.
StepPlayer::StepPlayer(std::string label, engine::App& app, double frameTime)
    : label_(std::move(label)), app_(app), paths_(app, ids_), frameTime_(frameTime) {}

void StepPlayer::run(const Value& steps, Tally& tally) {
  begin(steps, tally);
  // Stays outside the try below because `beforeFrame` already turns exceptions into Malformed.
  // When it returns true, the frame's input has been fed and `frameLength` is up to date.
  while (beforeFrame()) {
    try {
      app_.world().step(frameLength().value_or(frameTime_));
    } catch (const std::exception& e) {
      // Whatever a step sets off must not bring the run down; it is reported at its step.
      malformed(std::string("cannot be played: ") + e.what());
    }
  }
}

// `waitWantsFrame` has already counted the frame being asked for, hence the - 1: with lengths
// [0.02, 0.05] the first frame finds `nextLength` at 1 and gets 0.02. At 0 no frame has been
// granted yet.
std::optional<double> StepPlayer::frameLength() const {
  if (!wait_ || wait_->kind != Wait::FrameTimes || wait_->nextLength == 0) return std::nullopt;
  return wait_->step->at("frameTimes")[wait_->nextLength - 1].get<double>();
}

// Keeps pointers to both arguments and copies neither. The tally is not zeroed, so counts add to
// what it holds, and ids, held fingers and queued keys carry over too.
void StepPlayer::begin(const Value& steps, Tally& tally) {
  steps_ = &steps;
  tally_ = &tally;
  next_ = 0;
  wait_.reset();
}

// Each lap asks the current wait first, then plays the next step, so steps that do not wait all
// run before the same frame. With a `set` followed by "frames": 2, the first call plays both and
// returns true, the second returns true, and the third finds none left and moves on.
bool StepPlayer::beforeFrame() {
  try {
    for (;;) {
      if (wait_) {
        if (waitWantsFrame()) {
          feedFrameInput();
          return true;
        }
        // Cleared before the next step plays, so that a wait still set afterwards can only be that
        // step's own.
        wait_.reset();
      }
      if (!steps_ || next_ >= steps_->size()) return false;
      // The index counts from 0 and stays on a waiting step during all its frames, so whatever
      // goes wrong in one of them is reported at that step.
      step_ = next_++;
      play((*steps_)[step_]);
    }
  } catch (const Malformed&) {
    // Moves to the end before throwing on, so that `finished` is true and a host that calls again
    // gets false instead of the steps after the broken one. Malformed is not a std::exception and
    // needs this handler of its own.
    wait_.reset();
    next_ = steps_ ? steps_->size() : 0;
    throw;
  } catch (const std::exception& e) {
    wait_.reset();
    next_ = steps_ ? steps_->size() : 0;
    // Exceptions from reading values or from the engine leave as Malformed too, so callers have
    // one type to catch and learn the step.
    malformed(std::string("cannot be played: ") + e.what());
  }
}

void StepPlayer::malformed(const std::string& reason) const {
  throw Malformed{"step " + std::to_string(step_), reason};
}

void StepPlayer::play(const Value& s) {
  if (!s.is_object() || s.empty()) malformed("a step is an object whose first key names it");
  // The step is the one key that names a step, wherever it stands among the others.
  const Form* form = nullptr;
  // Goes through all keys even after a match, because a second step name in the same object is an
  // error: with both "set" and "frames" it would be unclear which to play.
  for (auto& [k, v] : s.items())
    if (const Form* f = formNamed(k)) {
      if (form) malformed("one step an object: both \"" + std::string(form->name) + "\" and \"" + k + "\"");
      form = f;
    }
  if (!form) {
    // Name the key that is no step's companion: that is the misspelt step.
    std::string unknown = s.begin().key();
    // In {"at": [5, 5], "ponter": "down"} the key "at" belongs to a known step and is passed over,
    // so "ponter" gets reported. If all keys are companions, the first one is named.
    for (auto& [k, v] : s.items()) {
      bool companion = k == "note";
      for (const Form& f : forms()) companion = companion || inList(f.keys, k);
      if (!companion) {
        unknown = k;
        break;
      }
    }
    malformed("unknown step \"" + unknown + "\"");
  }
  // Runs before the handler, so handlers may take it that their own key is present and that no
  // foreign key was silently ignored.
  checkKeys(s, *form);
  (this->*form->play)(s);
}

// ---- reading the step -------------------------------------------------------------------------------

void StepPlayer::checkKeys(const Value& s, const Form& form) const {
  // Each form has its own list: "timeout" is accepted with `until` but refused with `expect`,
  // where it would have no effect.
  for (auto& [key, v] : s.items())
    if (key != form.name && key != "note" && !inList(form.keys, key))
      malformed("\"" + std::string(form.name) + "\" step has no key \"" + key + "\"");
  // `failure` later reads the note as a string without looking at its type.
  if (s.contains("note") && !s["note"].is_string()) malformed("\"note\" is a string");
}

std::string StepPlayer::text(const Value& s, const char* key) const {
  if (!s.contains(key)) malformed(std::string("missing \"") + key + "\"");
  if (!s[key].is_string() || s[key].get<std::string>().empty())
    malformed(std::string("\"") + key + "\" is a non-empty string");
  return s[key].get<std::string>();
}

// Both bounds are inclusive. Callers that need a whole number check that themselves, as `frames`
// does.
double StepPlayer::number(const Value& s, const char* key, double lo, double hi) const {
  if (!s.contains(key)) malformed(std::string("missing \"") + key + "\"");
  const Value& v = s[key];
  if (!v.is_number()) malformed(std::string("\"") + key + "\" is a number");
  double d = v.get<double>();
  if (d < lo || d > hi)
    malformed(std::string("\"") + key + "\" is out of range (" + Paths::show(lo) + " to " + Paths::show(hi) +
              ")");
  return d;
}

// A missing key gives none, which lets callers tell "not given" from the origin; a key that is
// there but malformed throws.
std::optional<engine::Vec3> StepPlayer::vec3(const Value& s, const char* key) const {
  if (!s.contains(key)) return std::nullopt;
  const Value& v = s[key];
  if (!v.is_array() || v.size() != 3 || !inRange(v[0], kMaxCoordinate) || !inRange(v[1], kMaxCoordinate) ||
      !inRange(v[2], kMaxCoordinate))
    malformed(std::string("\"") + key + "\" is [x, y, z] of numbers (at most " + Paths::show(kMaxCoordinate) +
              " each way)");
  return engine::Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Value StepPlayer::substitute(const Value& v) const {
  Read r = paths_.substitute(v);
  if (!r.ok) malformed(r.why);
  // Checked after the substitution, because a number read through a path can be too large as well
  // as one written in the file.
  if (!fitsFloats(r.value)) malformed("number out of range");
  return r.value;
}

// Values inside an object or template overrides given in the scene format: {"path": ...} reads now;
// {"find": ...} becomes the object it names when the scene has it, and otherwise stays for the
// content loader, which resolves it once the new objects exist (a find of one of them); the
// scene format's own forms ({"ref": ...}, {"clip": ...}) are the loader's.
Value StepPlayer::substituteForContent(const Value& v) const {
  // Has to come before the general object case below, which would copy a path form as a plain
  // object instead of reading it.
  if (isPathForm(v)) return substitute(v);
  if (v.is_object() && v.size() == 1 && v.contains("find") && v["find"].is_string()) {
    Read r = paths_.find(v["find"].get<std::string>());
    return r.ok ? r.value : v;
  }
  // Containers are rebuilt element by element, so a form nested at any depth is replaced while the
  // step itself stays as written.
  if (v.is_array()) {
    Value out = Value::array();
    for (auto& e : v) out.push_back(substituteForContent(e));
    return out;
  }
  if (v.is_object()) {
    Value out = Value::object();
    for (auto& [k, e] : v.items()) out[k] = substituteForContent(e);
    return out;
  }
  return v;
}

// Throws where there is no object, so callers never handle a null. The path is resolved anew on
// each call.
engine::Object& StepPlayer::targetAt(const std::string& path) const {
  Target t = paths_.resolve(path);
  if (t.statics) malformed("\"" + path + "\" names a class's statics, not an object");
  if (!t.object) malformed(t.why);
  return *t.object;
}

// A path may end at a component, in which case the object that owns it is meant. The static cast
// relies on a resolved target being either a scene object or a component.
engine::SceneObject& StepPlayer::objectAt(const std::string& path) const {
  engine::Object& o = targetAt(path);
  if (auto* so = dynamic_cast<engine::SceneObject*>(&o)) return *so;
  return static_cast<engine::Component&>(o).object();
}

// Taken once, when the step plays: the new object does not follow the other one later. Only the
// position counts, not the rotation or scale.
std::optional<engine::Vec3> StepPlayer::relativeBase(const Value& s) const {
  if (!s.contains("relativeTo")) return std::nullopt;
  return objectAt(text(s, "relativeTo")).transform().position();
}

// Overwrites entries that exist, so the caller first makes sure that none of these ids still names
// a live object.
void StepPlayer::addIds(const IdMap& made) {
  for (auto& [id, obj] : made) ids_[id] = obj;
}

// ---- time -------------------------------------------------------------------------------------------

// Whether the step that waits needs one more frame; a wait that ends says how it ended.
bool StepPlayer::waitWantsFrame() {
  // Granting a frame uses it up in the counters below, so this must be called exactly once per
  // frame, as `beforeFrame` does.
  Wait& w = *wait_;
  const engine::Time& t = app_.world().time();
  switch (w.kind) {
    case Wait::Frames:
      if (w.framesLeft <= 0) return false;
      --w.framesLeft;
      return true;
    case Wait::FrameTimes:
      if (w.nextLength >= w.step->at("frameTimes").size()) return false;
      ++w.nextLength;
      return true;
    case Wait::GameSeconds:
      // The small margin absorbs rounding: many frames of 1/60 s can add up to a hair under the
      // whole second, and an extra frame would then run.
      if (t.time - w.start >= w.seconds - 1e-9) return false;
      // Keeps a paused or very slow game from waiting forever. For 2 seconds at time scale 0.05,
      // only 1 s of game time has passed after 20 s unscaled, so the step fails and the next one
      // plays.
      if (t.unscaledTime - w.realStart >= 10 * w.seconds) {
        failure("seconds",
                "game time advanced " + Paths::show(t.time - w.start) + " of " + Paths::show(w.seconds) +
                    " s in " + Paths::show(t.unscaledTime - w.realStart) +
                    " s of unscaled time (time scale " + Paths::show(t.timeScale) + ")",
                *w.step);
        return false;
      }
      return true;
    case Wait::RealSeconds:
      return t.unscaledTime - w.start < w.seconds - 1e-9;
    case Wait::Until: {
      std::string seen;
      // Tested before the deadline, so a value that becomes right in the very last frame still
      // passes.
      if (holds(*w.step, w.member, w.op, &seen)) {
        ++tally_->passed;
        return false;
      }
      // Whichever clock runs out first ends the wait. The unscaled one matters when game time is
      // slowed or stopped.
      if (t.time >= w.gameEnd - 1e-9 || t.unscaledTime >= w.realEnd - 1e-9) {
        expectationFailed(*w.step, w.member, w.op, seen);
        return false;
      }
      return true;
    }
  }
  return false;
}

void StepPlayer::frames(const Value& s) {
  // `number` alone would let 2.5 through, and the cast below would cut it to 2.
  if (!s["frames"].is_number_integer()) malformed("\"frames\" is a whole number");
  Wait w;
  w.kind = Wait::Frames;
  w.framesLeft = static_cast<long>(number(s, "frames", 0, kMaxFrames));
  wait_ = w;
}

void StepPlayer::gameSeconds(const Value& s) {
  waitSeconds(s, false);
}

void StepPlayer::realSeconds(const Value& s) {
  waitSeconds(s, true);
}

void StepPlayer::waitSeconds(const Value& s, bool unscaled) {
  const char* key = unscaled ? "realSeconds" : "seconds";
  Wait w;
  w.kind = unscaled ? Wait::RealSeconds : Wait::GameSeconds;
  w.seconds = number(s, key, 0, kMaxSeconds);
  const engine::Time& t = app_.world().time();
  // `start` is on the clock being waited for, while `realStart` is always unscaled and serves the
  // limit on game-time waits.
  w.start = unscaled ? t.unscaledTime : t.time;
  w.realStart = t.unscaledTime;
  w.step = &s;
  wait_ = w;
}

// A recorded session's frames, each as long as it was.
void StepPlayer::frameTimes(const Value& s) {
  const Value& lengths = s["frameTimes"];
  if (!lengths.is_array() || lengths.empty() || lengths.size() > std::size_t(kMaxFrames))
    malformed("\"frameTimes\" lists the length of each frame in seconds");
  // All lengths are checked before the first frame runs, so `frameLength` can read them unchecked
  // and a bad entry cannot stop a session halfway.
  for (const Value& v : lengths)
    if (!v.is_number() || v.get<double>() <= 0 || v.get<double>() > 60)
      malformed("\"frameTimes\": each frame lasts more than 0 and at most 60 seconds");
  Wait w;
  w.kind = Wait::FrameTimes;
  w.step = &s;
  wait_ = w;
}

// ---- expectations -----------------------------------------------------------------------------------

void StepPlayer::failure(const std::string& member, const std::string& what, const Value& s) {
  // Does not throw: the failure is counted and printed, and the play goes on.
  ++tally_->failed;
  std::string line = label_ + ": step " + std::to_string(step_) + ": " + member + ": " + what;
  if (s.contains("note")) line += " (" + s["note"].get<std::string>() + ")";
  std::cout << line << "\n";
}

// Whether the expectation holds now; `seen` tells what was seen, for the message.
bool StepPlayer::holds(const Value& s, const std::string& member, const std::string& op, std::string* seen) {
  Read got = paths_.read(member);
  // A path that is itself wrong can never come right and throws. A path that merely finds nothing
  // now is an expectation that does not hold, which lets `until` wait for an object to appear.
  if (got.badPath) malformed(member + ": " + got.why);
  // Read anew on every check, so an `until` whose right side is a path compares two values that
  // may both be changing.
  Read want = paths_.substitute(s[op]);
  if (want.badPath) malformed(want.why);
  if (!got.ok) {
    *seen = "nothing: " + got.why;
    return false;
  }
  *seen = Paths::show(got.value);
  // Nothing on either side never satisfies a comparison, not even "ne" or "excludes".
  if (!want.ok) {
    *seen += ", and nothing to compare with: " + want.why;
    return false;
  }
  double tol = s.contains("tol") ? s["tol"].get<double>() : 1e-4;
  std::string error;
  bool ok = compare(op, got.value, want.value, tol, &error);
  if (!error.empty()) *seen += ": " + error;
  // A comparison that reports an error counts as not holding, whatever it returned.
  return ok && error.empty();
}

void StepPlayer::expectNow(const Value& s) {
  expect(s, false);
}

void StepPlayer::until(const Value& s) {
  expect(s, true);
}

void StepPlayer::print(const Value& s) {
  std::string member = text(s, "print");
  Read r = paths_.read(member);
  // The same split as in `holds`: a wrong path throws, while a value that is not there is printed
  // as "nothing" with the reason. Neither tally count changes.
  if (r.badPath) malformed(member + ": " + r.why);
  std::cout << label_ << ": step " << step_ << ": " << member << " = "
            << (r.ok ? Paths::show(r.value) : "nothing: " + r.why) << "\n";
}

void StepPlayer::expect(const Value& s, bool waitUntil) {
  std::string member = text(s, waitUntil ? "until" : "expect");
  std::string op;
  for (auto& [k, v] : s.items())
    if (isComparison(k)) {
      if (!op.empty()) malformed("one comparison a step: both \"" + op + "\" and \"" + k + "\"");
      op = k;
    }
  if (op.empty()) malformed(std::string("an expectation needs one of ") + kOps);
  // A literal that the comparison can never take is a fault of the file, not of the game.
  const Value& lit = s[op];
  // A path form passes these checks because its value is known only when it is read.
  bool ordering = op == "lt" || op == "le" || op == "gt" || op == "ge";
  if (ordering && !lit.is_number() && !isPathForm(lit)) malformed(op + " compares with a number");
  if (op == "near" && !isPathForm(lit)) {
    // One element that is no number spoils the array: [1, "a"] is refused, and so is an empty
    // array.
    bool numbers = lit.is_number() || (lit.is_array() && !lit.empty());
    if (lit.is_array())
      for (auto& e : lit) numbers = numbers && e.is_number();
    if (!numbers) malformed("near compares with a number or an array of numbers");
  }
  if (s.contains("tol")) {
    if (op != "near") malformed("\"tol\" goes with near");
    // Called for its checks only; `holds` reads the value itself, or uses 0.0001 when there is
    // none.
    number(s, "tol", 0, 1e30);
  }
  std::string seen;
  if (!waitUntil) {
    if (holds(s, member, op, &seen))
      ++tally_->passed;
    else
      expectationFailed(s, member, op, seen);
    return;
  }
  // Checked before each frame, from now on: one that holds at once runs none.
  Wait w;
  w.kind = Wait::Until;
  // A timeout of 0 is allowed: the expectation is then checked once and fails without running a
  // frame.
  double timeout = s.contains("timeout") ? number(s, "timeout", 0, kMaxSeconds) : 10.0;
  const engine::Time& t = app_.world().time();
  // With a timeout of 3 and the clocks at 5 s game and 8 s unscaled, the ends are 8 and 38.
  w.gameEnd = t.time + timeout;
  w.realEnd = t.unscaledTime + 10 * timeout;
  w.step = &s;
  w.member = member;
  w.op = op;
  wait_ = w;
}

void StepPlayer::expectationFailed(const Value& s, const std::string& member, const std::string& op,
                                   const std::string& seen) {
  // Read again just for the message, where a wanted value that cannot be read shows as "nothing".
  Read want = paths_.substitute(s[op]);
  failure(member, "expected " + op + " " + (want.ok ? Paths::show(want.value) : "nothing") + ", got " + seen,
          s);
}

// ---- acting -----------------------------------------------------------------------------------------

void StepPlayer::call(const Value& s) {
  std::string full = text(s, "call");
  auto [path, op] = Paths::split(full);
  // The operation has to be a bare name; a dot or bracket left in it would reach into a value
  // instead.
  if (op.empty() || op.find_first_of(".[") != std::string::npos) malformed("call names PATH.Operation");
  Target t = paths_.resolve(path, op);
  if (!t) malformed(t.why);
  if (t.object && dynamic_cast<engine::SceneObject*>(t.object))
    malformed("\"" + path + "\" is an object; operations belong to components (PATH:Type." + op + ")");
  const engine::TypeInfo* type = t.statics ? t.statics : &t.object->typeInfo();
  const engine::OpInfo* info = type->op(op);
  if (!info) malformed(type->name + " has no operation \"" + op + "\"");
  // The reverse is allowed: a static operation may be named through an instance, and the call
  // below then passes null instead of the object.
  if (t.statics && !info->isStatic) malformed(type->name + "." + op + " is not a static operation");
  std::vector<Value> args;
  if (s.contains("args")) {
    // The whole list may itself be a path form, as long as what it reads is an array.
    Value a = substitute(s["args"]);
    if (!a.is_array()) malformed("\"args\" is an array");
    args.assign(a.begin(), a.end());
  }
  std::string err = info->call(info->isStatic ? nullptr : t.object, args, nullptr);
  if (!err.empty()) malformed(type->name + "." + op + ": " + err);
}

void StepPlayer::set(const Value& s) {
  std::string member = text(s, "set");
  if (!s.contains("value")) malformed("set needs a \"value\"");
  std::string err = paths_.write(member, substitute(s["value"]));
  if (!err.empty()) malformed(member + ": " + err);
}

void StepPlayer::spawn(const Value& s) {
  std::string tmpl = text(s, "spawn");
  std::optional<std::string> id;
  if (s.contains("id")) {
    id = text(s, "id");
    // Checked before anything is spawned, so a clash leaves the scene as it was. An id whose
    // object is gone may be used again.
    if (auto it = ids_.find(*id); it != ids_.end() && it->second.get())
      malformed("the id \"" + *id + "\" already names a live object");
  }
  Value overrides = s.contains("override") ? substituteForContent(s["override"]) : Value::object();
  if (!overrides.is_object()) malformed("\"override\" is an object");
  // An offset when "relativeTo" is given: with that object at (10, 0, 5) and a position of (0, 2,
  // 0), the copy appears at (10, 2, 5). Without a position it appears at the base itself.
  auto position = vec3(s, "position");
  auto rotation = vec3(s, "rotation");
  engine::Transform* parent = s.contains("parent") ? &objectAt(text(s, "parent")).transform() : nullptr;
  // With relativeTo, the copy comes to life where it belongs, not first at the position and then moved.
  if (auto base = relativeBase(s)) position = *base + position.value_or(engine::Vec3{});
  std::string err;
  engine::SceneObject* o = host::spawnTemplate(
      app_, tmpl, overrides, position,
      rotation ? std::optional(engine::Quat::euler(*rotation)) : std::nullopt, parent, &err);
  if (!o) malformed(trimmed(err));
  if (id) ids_[*id] = o;
}

void StepPlayer::create(const Value& s) {
  if (!s["create"].is_object())
    malformed("\"create\" is an object (or a template instance) in the scene format");
  Value object = substituteForContent(s["create"]);
  engine::Transform* parent = s.contains("parent") ? &objectAt(text(s, "parent")).transform() : nullptr;
  if (auto base = relativeBase(s)) {
    // Without a "position" in the object the offset is zero, so it lands on the object that
    // "relativeTo" names.
    engine::Vec3 local{};
    if (object.contains("position")) {
      const Value& p = object["position"];
      if (!p.is_array() || p.size() != 3 || !inRange(p[0], kMaxCoordinate) ||
          !inRange(p[1], kMaxCoordinate) || !inRange(p[2], kMaxCoordinate))
        malformed("create: \"position\" is [x, y, z] of numbers");
      local = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    }
    engine::Vec3 world = *base + local;
    // The scene format takes a position in the parent's space, so the world point is converted.
    // With a base at (10, 0, 0), an offset of (1, 0, 0) and an unturned, unscaled parent at (4, 0,
    // 0), the world point (11, 0, 0) is written as (7, 0, 0).
    engine::Vec3 at = parent ? parent->inverseTransformPoint(world) : world;
    object["position"] = Value::array({at.x, at.y, at.z});
  }
  IdMap made;
  std::string err;
  engine::SceneObject* o = host::createObject(app_, object, parent, made, &err);
  if (!o) malformed(trimmed(err));
  // The ids come back only once the objects exist, so unlike in `spawn` a clash is found
  // afterwards and the new object is destroyed again. `ids_` is filled last, so it still holds the
  // earlier objects.
  for (auto& [id, obj] : made)
    if (auto it = ids_.find(id); it != ids_.end() && it->second.get()) {
      app_.world().destroy(o);
      malformed("create: the id \"" + id + "\" already names a live object");
    }
  addIds(made);
}

void StepPlayer::destroy(const Value& s) {
  engine::Object& o = targetAt(text(s, "destroy"));
  // A component path removes that component only; a transform goes with its object.
  if (auto* c = dynamic_cast<engine::Component*>(&o))
    app_.world().destroy(c);
  else
    app_.world().destroy(static_cast<engine::SceneObject*>(&o));
}

// The game's screen from now on, as when a recorded session's window was made larger or smaller.
void StepPlayer::screen(const Value& s) {
  const Value& size = s["screen"];
  // The order of the tests matters: the type and size are settled before elements are read as
  // integers.
  if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer() ||
      size[0].get<int>() < 64 || size[1].get<int>() < 64 || size[0].get<int>() > 16384 ||
      size[1].get<int>() > 16384)
    malformed("\"screen\" is [width, height] in pixels, 64 to 16384 each");
  app_.setScreenSize(size[0].get<int>(), size[1].get<int>());
}

// The screen's unsafe edges from now on, as a phone with a notch reports them: [left, top, right, bottom].
void StepPlayer::safeArea(const Value& s) {
  const Value& insets = s["safeArea"];
  engine::ScreenInsets in;
  // The order here has to match the order of the four numbers in the step: [0, 44, 0, 34] sets top
  // to 44 and bottom to 34.
  float* edges[] = {&in.left, &in.top, &in.right, &in.bottom};
  if (!insets.is_array() || insets.size() != 4)
    malformed("\"safeArea\" is [left, top, right, bottom] in pixels");
  for (size_t i = 0; i < 4; ++i) {
    if (!insets[i].is_number() || !(insets[i].get<double>() >= 0 && insets[i].get<double>() <= 4096))
      malformed("\"safeArea\" is [left, top, right, bottom] in pixels, 0 to 4096 each");
    *edges[i] = insets[i].get<float>();
  }
  // Handed over only once all four edges have passed, so a malformed step changes nothing in the
  // app.
  app_.setSafeAreaInsets(in);
}

}  // namespace app::script
