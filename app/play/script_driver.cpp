/*
 * Plays a scenario's JSON steps against a running app, in slices between frames. read() checks the
 * file's outer shape, prepare() applies settings and save for the start, and beforeFrame() is then
 * due once ahead of each frame: it ends a wait that is over, plays steps until one waits again,
 * and feeds the input belonging to the coming frame. Helpers report a bad step by throwing
 * Malformed, which beforeFrame() turns into an error that stops the run. A failed expectation is
 * counted and printed, and the run goes on. Steps share the caller's ids map, through which later
 * steps can name objects spawned earlier.
 */
#include "app/play/script_driver.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/run/compare.h"
#include "app/run/paths.h"
#include "engine/core/scene_object.h"

namespace app {
namespace {

using engine::Value;
using run::Paths;
using host::Phase;

// Thrown for a step that cannot be played and caught in beforeFrame(). It does not derive from
// std::exception, so a handler for that type lets it pass.
struct Malformed {
  std::string reason;
};

[[noreturn]] void malformed(const std::string& reason) {
  throw Malformed{reason};
}

// The value of a required key as a T. The JSON library's conversion exception becomes Malformed
// here, because beforeFrame() catches nothing else.
template <class T>
T need(const Value& s, const char* key) {
  if (!s.contains(key)) malformed(std::string("missing \"") + key + "\"");
  try {
    return s[key].get<T>();
  } catch (const std::exception&) {
    malformed(std::string("\"") + key + "\" has the wrong type");
  }
}

Value substitute(Paths& paths, const Value& v) {
  run::Read r = paths.substitute(v);
  if (!r.ok) malformed(r.why);
  return r.value;
}

// A path may lead to a scene object or to a component, which then stands for the object it sits
// on. A path that resolves without an object is malformed.
engine::SceneObject& objectAt(Paths& paths, const std::string& path) {
  run::Target t = paths.resolve(path);
  if (!t.object) malformed(t.why.empty() ? "\"" + path + "\" is not an object" : t.why);
  if (auto* o = dynamic_cast<engine::SceneObject*>(t.object)) return *o;
  // The cast rests on resolve() giving a Component whenever the target is not a SceneObject.
  return static_cast<engine::Component*>(t.object)->object();
}

Phase phaseOf(const std::string& name) {
  if (name == "down") return Phase::Down;
  if (name == "up") return Phase::Up;
  if (name == "move") return Phase::Move;
  malformed("a pointer or touch goes \"down\", \"move\" or \"up\", not \"" + name + "\"");
}

// The screen point a pointer or touch step names. "at" wins when "over" is given too; nullopt
// means neither is there, and the caller decides whether that is allowed.
std::optional<engine::Vec2> pointFor(engine::App& app, Paths& paths, const Value& s) {
  if (s.contains("at")) {
    const Value& at = s["at"];
    if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
      malformed("\"at\" is a screen point [x, y]");
    return engine::Vec2{at[0].get<float>(), at[1].get<float>()};
  }
  if (s.contains("over")) {
    std::string why;
    auto p = host::screenPointOf(app, objectAt(paths, need<std::string>(s, "over")), &why);
    if (!p) malformed("cannot find \"" + s["over"].get<std::string>() + "\" on the screen: " + why);
    return p;
  }
  return std::nullopt;
}

std::optional<engine::Vec3> vec3(const Value& s, const char* key) {
  if (!s.contains(key)) return std::nullopt;
  const Value& v = s[key];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    malformed(std::string("\"") + key + "\" is [x, y, z] of numbers");
  return engine::Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// JSON objects come back with their keys sorted, so the step is found by the names steps have.
std::string stepName(const Value& s) {
  if (!s.is_object() || s.empty()) malformed("a step is an object whose first key names it");
  static const char* const kSteps[] = {"frames",  "seconds", "realSeconds", "expect", "until",
                                       "print",   "call",    "set",         "spawn",  "create",
                                       "destroy", "pointer", "touch",       "key"};
  // The table's order decides when a step holds two of these names: with both "expect" and "print"
  // it is an "expect".
  for (const char* name : kSteps)
    if (s.contains(name)) return name;
  // begin() is valid because an empty object was refused above. Its key is the first in sorted
  // order, not the first written.
  malformed("unknown step \"" + s.begin().key() + "\"");
}

void placeRelative(Paths& paths, const Value& s, engine::SceneObject& o) {
  if (!s.contains("relativeTo")) return;
  engine::SceneObject& base = objectAt(paths, need<std::string>(s, "relativeTo"));
  // The position the object already has is taken as an offset: a base at (10, 0, 0) and a position
  // of (1, 0, 2) give (11, 0, 2).
  o.transform().setPosition(base.transform().position() + o.transform().position());
}

}  // namespace

std::unique_ptr<ScriptDriver> ScriptDriver::read(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": file: cannot be read";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, bad text gives a discarded value instead of a throw, so that is tested
  // first. The later tests lean on the earlier ones: "steps" is looked up once it is known to be
  // there.
  Value doc = Value::parse(text.str(), nullptr, false);
  std::string why;
  if (doc.is_discarded())
    why = "bad JSON";
  else if (!doc.is_object())
    why = "a scenario is a JSON object";
  else if (!doc.contains("scene") || !doc.contains("steps"))
    why = "a scenario has a \"scene\" and \"steps\"";
  else if (!doc["steps"].is_array())
    why = "\"steps\" is an array";
  else if (doc.contains("frameTime") &&
           !(doc["frameTime"].is_number() && doc["frameTime"].get<double>() > 0 &&
             doc["frameTime"].get<double>() <= 1))
    why = "\"frameTime\" is between 0 and 1 second";
  else if (doc.contains("seed") && !doc["seed"].is_number_unsigned())
    why = "\"seed\" is a whole number";
  if (!why.empty()) {
    error = file.string() + ": file: " + why;
    return nullptr;
  }
  // The constructor is private and out of make_unique's reach, hence the plain new.
  return std::unique_ptr<ScriptDriver>(new ScriptDriver(file, std::move(doc)));
}

// A file without a seed gets 1, so repeated runs of it start from the same number.
std::uint64_t ScriptDriver::seed() const {
  return doc_.value("seed", std::uint64_t(1));
}
double ScriptDriver::frameTime() const {
  return doc_.value("frameTime", 1.0 / 60);
}

// Settings are applied one by one as they are checked, so after a false return those ahead of the
// bad one are already set. The save is written after them.
bool ScriptDriver::prepare(engine::App& app, std::string& error) const {
  if (doc_.contains("settings")) {
    if (!doc_["settings"].is_object()) {
      error = file_.string() + ": file: \"settings\" is an object of integers";
      return false;
    }
    for (auto& [key, v] : doc_["settings"].items()) {
      if (!v.is_number_integer()) {
        error = file_.string() + ": file: setting \"" + key + "\" is not an integer";
        return false;
      }
      app.settings().setInt(key, v.get<int>());
    }
  }
  std::string why;
  if (doc_.contains("save") && !host::writeSave(app, doc_["save"], &why)) {
    error = file_.string() + ": file: save: " + why;
    return false;
  }
  return true;
}

// A note that is not a string, such as the null Value a step without one yields, is left out of
// the line.
void ScriptDriver::fail(size_t step, const std::string& member, const std::string& text, const Value& note) {
  ++failed_;
  std::string line = file_.string() + ": step " + std::to_string(step) + ": " + member + ": " + text;
  if (note.is_string()) line += " (" + note.get<std::string>() + ")";
  std::cout << line << "\n";
}

// Checks an expectation now: counts it (an `expect`, or an `until` that holds) or reports it failed
// (an `expect` only: an `until` waits). `holdsNow` tells an `until` whether to stop waiting.
void ScriptDriver::expect(engine::App& app, host::IdMap& ids, const Value& s, size_t index, bool untilStep,
                          bool* holdsNow) {
  Paths paths(app, ids);
  std::string member = need<std::string>(s, untilStep ? "until" : "expect");
  std::string op;
  for (auto& [k, v] : s.items())
    if (run::isComparison(k)) op = k;
  if (op.empty()) malformed("an expectation needs one of eq ne lt le gt ge near contains excludes");
  // The wanted value goes through substitute() anew at each check, so an `until` does not keep the
  // one it began with.
  Value want = substitute(paths, s[op]);
  double tol = s.contains("tol") && s["tol"].is_number() ? s["tol"].get<double>() : 1e-4;
  run::Read got = paths.read(member);
  std::string error = got.ok ? "" : got.why;
  // A member that cannot be read and a comparison that reports an error both count as not holding:
  // an `until` then waits on, and an `expect` fails showing the reason.
  bool ok = got.ok && run::compare(op, got.value, want, tol, &error) && error.empty();
  if (holdsNow) *holdsNow = ok;
  if (ok) {
    // An `until` adds at most one here, since its wait ends with the first check that holds.
    ++passed_;
  } else if (!untilStep) {
    fail(index, member,
         "expected " + op + " " + Paths::show(want) + ", got " +
             (error.empty() ? Paths::show(got.value) : "nothing: " + error),
         s.value("note", Value()));
  }
}

// Needs wait_ to be set. beforeFrame() calls it right after the step is played and again ahead of
// each later frame. The call has effects: it counts frames down and may record a pass or a
// failure, so an extra call would change the run.
bool ScriptDriver::stillWaiting(engine::App& app, host::IdMap& ids) {
  Wait& w = *wait_;
  const engine::Time& t = app.world().time();
  switch (w.kind) {
    case Wait::Frames:
      // With frames 2, the check after the step sees 2, the one after the first frame sees 1, and
      // the one after the second sees 0 and ends the wait: two frames have run.
      return w.frames-- > 0;
    case Wait::GameSeconds:
      // The 1e-9 absorbs rounding: 60 frames of 1/60 s may add up to just under 1 s, and without
      // it the wait could take a 61st.
      if (t.time - w.start >= w.seconds - 1e-9) return false;
      // Game time may stand still while unscaled time runs on. After ten times the wait in
      // unscaled time, 20 s for a wait of 2 s, the step is given up as failed.
      if (t.unscaledTime - w.realStart >= 10 * w.seconds) {
        fail(w.step, "seconds", "game time stood still: " + std::to_string(w.seconds) + " s did not pass",
             Value());
        return false;
      }
      return true;
    case Wait::RealSeconds:
      return t.unscaledTime - w.realStart < w.seconds - 1e-9;
    case Wait::Until: {
      const Value& s = doc_["steps"][w.step];
      bool holds = false;
      expect(app, ids, s, w.step, true, &holds);
      if (holds) return false;
      // The timeout counts in game time, with ten times as much unscaled time as a second limit
      // should game time stall: 10 s and 100 s by default. The condition was checked first, so one
      // that comes true just at the limit still passes.
      if (t.time >= w.start + w.timeout || t.unscaledTime >= w.realStart + 10 * w.timeout) {
        Paths paths(app, ids);
        std::string member = s["until"].get<std::string>();
        // expect() keeps quiet about an `until` that does not hold, so the value is read again for
        // the report.
        run::Read got = paths.read(member);
        fail(w.step, member,
             "did not come within " + std::to_string(w.timeout) + " s, got " +
                 (got.ok ? Paths::show(got.value) : "nothing: " + got.why),
             s.value("note", Value()));
        return false;
      }
      return true;
    }
  }
  return false;
}

// Does one step at once; a step that takes time just leaves a Wait in wait_ for beforeFrame() to
// run down. On a throw, whatever the step had already done stays done.
void ScriptDriver::play(engine::App& app, host::IdMap& ids, const Value& s) {
  const std::string name = stepName(s);
  Paths paths(app, ids);
  const engine::Time& t = app.world().time();
  if (name == "frames") {
    int n = need<int>(s, "frames");
    if (n < 0) malformed("frames out of range");
    wait_ = Wait{Wait::Frames, n};
  } else if (name == "seconds" || name == "realSeconds") {
    bool real = name == "realSeconds";
    wait_ = Wait{real ? Wait::RealSeconds : Wait::GameSeconds, 0, t.time, t.unscaledTime,
                 need<double>(s, name.c_str())};
  } else if (name == "expect") {
    expect(app, ids, s, current_, false, nullptr);
  } else if (name == "until") {
    bool holds = false;
    need<std::string>(s, "until");
    // Checked at once, so a condition that already holds costs no frame.
    expect(app, ids, s, current_, true, &holds);
    if (!holds) {
      double timeout = s.contains("timeout") ? need<double>(s, "timeout") : 10.0;
      wait_ = Wait{Wait::Until, 0, t.time, t.unscaledTime, 0, timeout, current_};
    }
  } else if (name == "print") {
    std::string member = need<std::string>(s, "print");
    run::Read r = paths.read(member);
    std::cout << file_.string() << ": step " << current_ << ": " << member << " = "
              << (r.ok ? Paths::show(r.value) : "nothing: " + r.why) << "\n";
  } else if (name == "call") {
    auto [path, op] = Paths::split(need<std::string>(s, "call"));
    if (op.empty() || op.find('.') != std::string::npos) malformed("call names PATH.Operation");
    run::Target target = paths.resolve(path);
    if (!target) malformed(target.why);
    // A path can name a type's statics instead of an object; the operation is then looked up on
    // that type and called with a null object.
    const engine::TypeInfo* type = target.statics ? target.statics : &target.object->typeInfo();
    const engine::OpInfo* info = type->op(op);
    if (!info) malformed(type->name + " has no operation \"" + op + "\"");
    std::vector<Value> args;
    if (s.contains("args")) {
      Value a = substitute(paths, s["args"]);
      if (!a.is_array()) malformed("\"args\" is an array");
      args.assign(a.begin(), a.end());
    }
    // An empty text means the call went through. A refused call stops the run, unlike a failed
    // expectation.
    std::string err = info->call(target.statics ? nullptr : target.object, args, nullptr);
    if (!err.empty()) malformed(type->name + "." + op + ": " + err);
  } else if (name == "set") {
    std::string member = need<std::string>(s, "set");
    if (!s.contains("value")) malformed("set needs a \"value\"");
    std::string err = paths.write(member, substitute(paths, s["value"]));
    if (!err.empty()) malformed(member + ": " + err);
  } else if (name == "spawn") {
    std::string tmpl = need<std::string>(s, "spawn"), err;
    Value overrides = s.contains("override") ? substitute(paths, s["override"]) : Value::object();
    auto rotation = vec3(s, "rotation");
    engine::Transform* parent =
        s.contains("parent") ? &objectAt(paths, need<std::string>(s, "parent")).transform() : nullptr;
    engine::SceneObject* o = host::spawnTemplate(
        app, tmpl, overrides, vec3(s, "position").value_or(engine::Vec3{}),
        rotation ? std::optional(engine::Quat::euler(*rotation)) : std::nullopt, parent, &err);
    if (!o) malformed("spawn " + tmpl + ": " + err);
    // Comes after the spawn, because placeRelative() reads the position the new object was given.
    placeRelative(paths, s, *o);
    // An id used before now names the new object.
    if (s.contains("id")) ids[need<std::string>(s, "id")] = o;
  } else if (name == "create") {
    std::string err;
    engine::Transform* parent =
        s.contains("parent") ? &objectAt(paths, need<std::string>(s, "parent")).transform() : nullptr;
    engine::SceneObject* o = host::createObject(app, substitute(paths, s["create"]), parent, ids, &err);
    if (!o) malformed("create: " + err);
    placeRelative(paths, s, *o);
  } else if (name == "destroy") {
    app.world().destroy(&objectAt(paths, need<std::string>(s, "destroy")));
  } else if (name == "pointer") {
    Phase phase = phaseOf(need<std::string>(s, "pointer"));
    auto at = pointFor(app, paths, s);
    if (phase == Phase::Down) {
      if (!at) malformed("a pointer goes down \"at\" a point or \"over\" an object");
      pointerHeld_ = true;
      // Cleared first, so that a press at a plain point does not go on following the object of an
      // earlier press.
      pointerOver_.reset();
      if (s.contains("over"))
        pointerOver_ = engine::Ref<engine::SceneObject>(&objectAt(paths, s["over"].get<std::string>()));
    } else if (phase == Phase::Up) {
      pointerHeld_ = false, pointerOver_.reset();
    }
    // A move or up without a point is fed at the last one known.
    if (at) pointerAt_ = *at;
    host::feedPointer(app, phase, pointerAt_);
  } else if (name == "touch") {
    Phase phase = phaseOf(need<std::string>(s, "touch"));
    int finger = s.contains("finger") ? need<int>(s, "finger") : 0;
    if (finger < 0 || finger > 9) malformed("finger is 0 to 9");
    auto at = pointFor(app, paths, s);
    if (!at && phase != Phase::Up) malformed("a touch needs \"at\" or \"over\"");
    host::feedTouch(app, finger, phase, at.value_or(pointerAt_));
  } else if (name == "key") {
    // Not fed here: framePrelude() presses the key just before the coming frame and lets it go
    // before the one after.
    keyDown_ = need<std::string>(s, "key");
  } else {
    malformed("unknown step \"" + name + "\"");
  }
}

// What goes in right before each frame: a key's press, then its release a frame later, and a pointer
// held over an object follows it.
void ScriptDriver::framePrelude(engine::App& app, host::IdMap& ids) {
  // The release goes first, so a key pressed in two successive frames arrives as down, up, down
  // and not as two downs in a row.
  if (keyUp_) host::feedKey(app, *keyUp_, false), keyUp_.reset();
  // exchange() hands the name to keyUp_ and empties keyDown_, so one step makes one press.
  if (keyDown_) host::feedKey(app, *keyDown_, true), keyUp_ = std::exchange(keyDown_, std::nullopt);
  if (pointerOver_ && pointerHeld_)
    if (engine::SceneObject* o = pointerOver_->get()) {
      std::string why;
      // While the object has no point on the screen nothing is fed, and the pointer stays where it
      // was.
      if (auto at = host::screenPointOf(app, *o, &why)) host::feedPointer(app, Phase::Move, pointerAt_ = *at);
    }
}

bool ScriptDriver::beforeFrame(engine::App& app, host::IdMap& ids, std::string& error) {
  try {
    // Settles the wait left from earlier frames. current_ still names the waiting step, so a
    // Malformed thrown here is reported under the right number.
    if (wait_ && !stillWaiting(app, ids)) wait_.reset();
    const Value& steps = doc_["steps"];
    while (!wait_ && next_ < steps.size()) {
      // next_ moves on before the step is played, leaving current_ as the index, counted from 0,
      // that messages give.
      current_ = next_++;
      play(app, ids, steps[current_]);
      // A wait that is over before any frame (frames 0, seconds 0) does not hold the run.
      if (wait_ && !stillWaiting(app, ids)) wait_.reset();
    }
    // Comes after the steps, so a key or a held pointer they set reaches the game in this very
    // frame.
    framePrelude(app, ids);
  } catch (const Malformed& m) {
    error = file_.string() + ": step " + std::to_string(current_) + ": " + m.reason;
    return false;
  }
  return true;
}

}  // namespace app
