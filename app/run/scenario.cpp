#include "app/run/scenario.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/run/bridge.h"
#include "app/run/compare.h"
#include "app/run/paths.h"
#include "engine/core/scene_object.h"

namespace app::run {
namespace {

using engine::Value;

/// A file that cannot be played: its step and the reason.
struct Malformed {
  std::string where;
  std::string reason;
};

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "shamble-run-XXXXXX").string();
    if (char* made = mkdtemp(tmpl.data())) path = made;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

class Player {
 public:
  Player(const std::filesystem::path& file, engine::App& app, double frameTime)
      : file_(file.string()), app_(app), paths_(app, ids_), frameTime_(frameTime) {}

  void run(const Value& steps, FileResult& result) {
    result_ = &result;
    for (size_t k = 0; k < steps.size(); ++k) {
      step_ = k;
      play(steps[k]);
    }
  }

  IdMap& ids() { return ids_; }

 private:
  [[noreturn]] void malformed(const std::string& reason) const {
    throw Malformed{"step " + std::to_string(step_), reason};
  }

  std::string stepName(const Value& s) const {
    if (!s.is_object() || s.empty()) malformed("a step is an object whose first key names it");
    // Parsed objects keep their keys sorted, not in file order: look for the step's own key.
    static constexpr const char* kSteps[] = {"frames", "seconds", "realSeconds", "expect", "until",
                                             "print",  "call",    "set",         "spawn",  "create",
                                             "destroy", "pointer", "touch",      "key"};
    for (const char* k : kSteps)
      if (s.contains(k)) return k;
    return s.begin().key();
  }

  template <class T>
  T need(const Value& s, const char* key) const {
    if (!s.contains(key)) malformed(std::string("missing \"") + key + "\"");
    try {
      return s[key].get<T>();
    } catch (const std::exception&) {
      malformed(std::string("\"") + key + "\" has the wrong type");
    }
  }

  Value substitute(const Value& v) const {
    Read r = paths_.substitute(v);
    if (!r.ok) malformed(r.why);
    return r.value;
  }

  engine::SceneObject& objectAt(const std::string& path) const {
    Target t = paths_.resolve(path);
    if (!t.object) malformed(t.why.empty() ? "\"" + path + "\" is not an object" : t.why);
    if (auto* o = dynamic_cast<engine::SceneObject*>(t.object)) return *o;
    return static_cast<engine::Component*>(t.object)->object();
  }

  // ---- frames ----

  void frame() {
    if (pendingKeyUp_) {
      feedKey(app_, *pendingKeyUp_, false);
      pendingKeyUp_.reset();
    }
    if (pendingKeyDown_) {
      feedKey(app_, *pendingKeyDown_, true);
      pendingKeyUp_ = pendingKeyDown_;
      pendingKeyDown_.reset();
    }
    // A pointer held "over" an object follows it.
    if (pointerOver_ && pointerHeld_) {
      if (engine::SceneObject* o = pointerOver_->get()) {
        std::string why;
        if (auto at = screenPointOf(app_, *o, &why)) feedPointer(app_, Phase::Move, *at);
      }
    }
    app_.world().step(frameTime_);
  }

  void failure(const std::string& member, const std::string& text, const Value& note) {
    ++result_->failed;
    std::string line = file_ + ": step " + std::to_string(step_) + ": " + member + ": " + text;
    if (note.is_string()) line += " (" + note.get<std::string>() + ")";
    std::cout << line << "\n";
  }

  std::string comparisonOf(const Value& s) const {
    for (auto& [k, v] : s.items())
      if (isComparison(k)) return k;
    malformed("an expectation needs one of eq ne lt le gt ge near contains excludes");
  }

  // Whether the expectation holds now; `got` and `error` tell what was seen.
  bool holds(const Value& s, const std::string& member, const std::string& op, Value* got, std::string* error) {
    Read r = paths_.read(member);
    if (!r.ok) {
      *error = r.why;
      return false;
    }
    *got = r.value;
    Value want = substitute(s[op]);
    double tol = s.contains("tol") && s["tol"].is_number() ? s["tol"].get<double>() : 1e-4;
    std::string cmpError;
    bool ok = compare(op, r.value, want, tol, &cmpError);
    if (!cmpError.empty()) *error = cmpError;
    return ok;
  }

  void expect(const Value& s, bool waitUntil) {
    std::string member = need<std::string>(s, waitUntil ? "until" : "expect");
    std::string op = comparisonOf(s);
    Value got;
    std::string error;
    if (!waitUntil) {
      if (holds(s, member, op, &got, &error))
        ++result_->passed;
      else
        failure(member, "expected " + op + " " + Paths::show(substitute(s[op])) + ", got " +
                            (error.empty() ? Paths::show(got) : "nothing: " + error),
                s.value("note", Value()));
      return;
    }
    double timeout = s.contains("timeout") ? need<double>(s, "timeout") : 10.0;
    const engine::Time& t = app_.world().time();
    double gameEnd = t.time + timeout, realEnd = t.unscaledTime + 10 * timeout;
    while (!holds(s, member, op, &got, &error)) {
      if (t.time >= gameEnd || t.unscaledTime >= realEnd) {
        failure(member, "expected " + op + " " + Paths::show(substitute(s[op])) + " within " +
                            std::to_string(timeout) + " s, got " + (error.empty() ? Paths::show(got) : "nothing: " + error),
                s.value("note", Value()));
        return;
      }
      frame();
    }
    ++result_->passed;
  }

  void waitSeconds(double seconds, bool unscaled) {
    const engine::Time& t = app_.world().time();
    double start = unscaled ? t.unscaledTime : t.time, realStart = t.unscaledTime;
    while ((unscaled ? t.unscaledTime : t.time) - start < seconds - 1e-9) {
      if (!unscaled && t.unscaledTime - realStart >= 10 * seconds) {
        failure("seconds", "game time stood still: " + std::to_string(seconds) + " s did not pass", Value());
        return;
      }
      frame();
    }
  }

  std::optional<engine::Vec2> pointFor(const Value& s) {
    if (s.contains("at")) {
      const Value& at = s["at"];
      if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
        malformed("\"at\" is a screen point [x, y]");
      return engine::Vec2{at[0].get<float>(), at[1].get<float>()};
    }
    if (s.contains("over")) {
      engine::SceneObject& o = objectAt(need<std::string>(s, "over"));
      std::string why;
      auto p = screenPointOf(app_, o, &why);
      if (!p) malformed("cannot find \"" + s["over"].get<std::string>() + "\" on the screen: " + why);
      return p;
    }
    return std::nullopt;
  }

  Phase phaseOf(const std::string& name) const {
    if (name == "down") return Phase::Down;
    if (name == "up") return Phase::Up;
    if (name == "move") return Phase::Move;
    malformed("a pointer or touch goes \"down\", \"move\" or \"up\", not \"" + name + "\"");
  }

  engine::Transform* parentOf(const Value& s) {
    if (!s.contains("parent")) return nullptr;
    return &objectAt(need<std::string>(s, "parent")).transform();
  }

  std::optional<engine::Vec3> vec3(const Value& s, const char* key) const {
    if (!s.contains(key)) return std::nullopt;
    const Value& v = s[key];
    if (!v.is_array() || v.size() != 3) malformed(std::string("\"") + key + "\" is [x, y, z]");
    for (auto& e : v)
      if (!e.is_number()) malformed(std::string("\"") + key + "\" is [x, y, z] of numbers");
    return engine::Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }

  void placeRelative(const Value& s, engine::SceneObject& o) {
    if (!s.contains("relativeTo")) return;
    engine::SceneObject& base = objectAt(need<std::string>(s, "relativeTo"));
    o.transform().setPosition(base.transform().position() + o.transform().position());
  }

  void play(const Value& s) {
    std::string name = stepName(s);
    if (name == "frames") {
      int n = need<int>(s, "frames");
      if (n < 0 || n > 10'000'000) malformed("frames out of range");
      for (int i = 0; i < n; ++i) frame();
    } else if (name == "seconds") {
      waitSeconds(need<double>(s, "seconds"), false);
    } else if (name == "realSeconds") {
      waitSeconds(need<double>(s, "realSeconds"), true);
    } else if (name == "expect") {
      expect(s, false);
    } else if (name == "until") {
      expect(s, true);
    } else if (name == "print") {
      std::string member = need<std::string>(s, "print");
      Read r = paths_.read(member);
      std::cout << file_ << ": step " << step_ << ": " << member << " = " << (r.ok ? Paths::show(r.value) : "nothing: " + r.why)
                << "\n";
    } else if (name == "call") {
      std::string full = need<std::string>(s, "call");
      auto [path, op] = Paths::split(full);
      if (op.empty() || op.find('.') != std::string::npos) malformed("call names PATH.Operation");
      Target t = paths_.resolve(path);
      if (!t) malformed(t.why);
      const engine::TypeInfo* type = t.statics ? t.statics : &t.object->typeInfo();
      const engine::OpInfo* info = type->op(op);
      if (!info) malformed(type->name + " has no operation \"" + op + "\"");
      std::vector<Value> args;
      if (s.contains("args")) {
        Value a = substitute(s["args"]);
        if (!a.is_array()) malformed("\"args\" is an array");
        args.assign(a.begin(), a.end());
      }
      std::string err = info->call(t.statics ? nullptr : t.object, args, nullptr);
      if (!err.empty()) malformed(type->name + "." + op + ": " + err);
    } else if (name == "set") {
      std::string member = need<std::string>(s, "set");
      if (!s.contains("value")) malformed("set needs a \"value\"");
      std::string err = paths_.write(member, substitute(s["value"]));
      if (!err.empty()) malformed(member + ": " + err);
    } else if (name == "spawn") {
      std::string tmpl = need<std::string>(s, "spawn");
      std::string err;
      Value overrides = s.contains("override") ? substitute(s["override"]) : Value::object();
      auto rotation = vec3(s, "rotation");
      engine::SceneObject* o = spawnTemplate(app_, tmpl, overrides, vec3(s, "position").value_or(engine::Vec3{}),
                                             rotation ? std::optional(engine::Quat::euler(*rotation)) : std::nullopt,
                                             parentOf(s), &err);
      if (!o) malformed("spawn " + tmpl + ": " + err);
      placeRelative(s, *o);
      if (s.contains("id")) ids_[need<std::string>(s, "id")] = o;
    } else if (name == "create") {
      std::string err;
      Value object = substitute(s["create"]);
      engine::SceneObject* o = createObject(app_, object, parentOf(s), ids_, &err);
      if (!o) malformed("create: " + err);
      placeRelative(s, *o);
    } else if (name == "destroy") {
      app_.world().destroy(&objectAt(need<std::string>(s, "destroy")));
    } else if (name == "pointer") {
      Phase phase = phaseOf(need<std::string>(s, "pointer"));
      auto at = pointFor(s);
      if (phase == Phase::Down) {
        if (!at) malformed("a pointer goes down \"at\" a point or \"over\" an object");
        pointerAt_ = *at;
        pointerHeld_ = true;
        pointerOver_.reset();
        if (s.contains("over")) pointerOver_ = engine::Ref<engine::SceneObject>(&objectAt(s["over"].get<std::string>()));
      } else {
        if (at) pointerAt_ = *at;
        if (phase == Phase::Up) pointerHeld_ = false, pointerOver_.reset();
      }
      feedPointer(app_, phase, pointerAt_);
    } else if (name == "touch") {
      Phase phase = phaseOf(need<std::string>(s, "touch"));
      int finger = s.contains("finger") ? need<int>(s, "finger") : 0;
      if (finger < 0 || finger > 9) malformed("finger is 0 to 9");
      auto at = pointFor(s);
      if (!at && phase != Phase::Up) malformed("a touch needs \"at\" or \"over\"");
      feedTouch(app_, finger, phase, at.value_or(pointerAt_));
    } else if (name == "key") {
      pendingKeyDown_ = need<std::string>(s, "key");
    } else {
      malformed("unknown step \"" + name + "\"");
    }
  }

  std::string file_;
  engine::App& app_;
  IdMap ids_;
  Paths paths_;
  double frameTime_;
  size_t step_ = 0;
  FileResult* result_ = nullptr;
  engine::Vec2 pointerAt_{};
  bool pointerHeld_ = false;
  std::optional<engine::Ref<engine::SceneObject>> pointerOver_;
  std::optional<std::string> pendingKeyDown_, pendingKeyUp_;
};

Value parseFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Malformed{"file", "cannot be read"};
  std::stringstream text;
  text << in.rdbuf();
  try {
    return Value::parse(text.str());
  } catch (const Value::parse_error& e) {
    throw Malformed{"file", std::string("bad JSON: ") + e.what()};
  }
}

}  // namespace

FileResult runScenarioFile(const std::filesystem::path& file, const FileOptions& options) {
  FileResult result;
  try {
    Value doc = parseFile(file);
    if (!doc.is_object()) throw Malformed{"file", "a scenario is a JSON object"};
    for (const char* key : {"scene", "steps"})
      if (!doc.contains(key)) throw Malformed{"file", std::string("missing \"") + key + "\""};
    if (!doc["steps"].is_array()) throw Malformed{"file", "\"steps\" is an array"};

    TempDir temp;
    engine::AppConfig config;
    config.dataDir = options.dataDir.empty() ? temp.path : options.dataDir;
    config.seed = doc.value("seed", uint64_t(1));
    if (doc.contains("screen")) {
      const Value& sc = doc["screen"];
      if (!sc.is_array() || sc.size() != 2 || !sc[0].is_number_integer() || !sc[1].is_number_integer() ||
          sc[0].get<int>() <= 0 || sc[1].get<int>() <= 0 || sc[0].get<int>() > 16384 || sc[1].get<int>() > 16384)
        throw Malformed{"file", "\"screen\" is [width, height] in pixels"};
      config.screenWidth = sc[0].get<int>();
      config.screenHeight = sc[1].get<int>();
    }
    double frameTime = doc.value("frameTime", 1.0 / 60);
    if (!(frameTime > 0 && frameTime <= 1)) throw Malformed{"file", "\"frameTime\" is between 0 and 1 second"};

    std::string error;
    std::unique_ptr<engine::App> app = makeApp(config, options.contentDir, &error);
    if (!app) throw Malformed{"file", error};
    if (options.trace) app->setTraceSink([](const std::string& line) { std::cout << line << "\n"; });
    if (doc.contains("settings")) {
      if (!doc["settings"].is_object()) throw Malformed{"file", "\"settings\" is an object of integers"};
      for (auto& [k, v] : doc["settings"].items()) {
        if (!v.is_number_integer()) throw Malformed{"file", "setting \"" + k + "\" is not an integer"};
        app->settings().setInt(k, v.get<int>());
      }
    }
    if (doc.contains("save") && !writeSave(*app, doc["save"], &error)) throw Malformed{"file", "save: " + error};

    Player player(file, *app, frameTime);
    if (!loadScene(*app, doc["scene"], player.ids(), &error)) throw Malformed{"scene", error};
    player.run(doc["steps"], result);
  } catch (const Malformed& m) {
    std::cout << file.string() << ": " << m.where << ": " << m.reason << "\n";
    result.malformed = true;
  }
  return result;
}

}  // namespace app::run
