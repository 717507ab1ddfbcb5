#include "app/play/recorder.h"

#include <cmath>
#include <fstream>

#include "app/script/paths.h"
#include "engine/core/durable_file.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace app {
namespace {

using engine::Value;
// Written with the step's name first, as people write them.
using Ordered = nlohmann::ordered_json;

const char* phaseName(host::Phase p) {
  switch (p) {
    case host::Phase::Down:
      return "down";
    case host::Phase::Move:
      return "move";
    case host::Phase::Up:
      return "up";
  }
  return "up";
}

// Screen points to a hundredth of a pixel: plenty for a touch, and short in the file.
Ordered point(engine::Vec2 at) {
  auto round2 = [](float v) { return std::round(double(v) * 100) / 100; };
  return Ordered::array({round2(at.x), round2(at.y)});
}

// What the end of the session is checked by, each where the scene has it: the scene and the time, the
// player (place, health, distance, kills, headshots, the end of the run), every weapon's ammunition and
// the save's slots.
std::vector<std::string> endMembers() {
  std::vector<std::string> members = {"Scene.name",
                                      "Time.frameCount",
                                      "Time.time",
                                      "tag:Player.position",
                                      "PlayerHealth.playerHealth",
                                      "PlayerHealth.playerDistance",
                                      "PlayerHealth.playerKill",
                                      "PlayerHealth.headshotAmount",
                                      "PlayerHealth.isDead",
                                      "PlayerHealth.isClearAll"};
  if (const engine::TypeInfo* player = engine::TypeRegistry::instance().find("PlayerControll"))
    for (const engine::FieldInfo* f : player->allFields())
      if (f->name.ends_with("CurrentAmunition") || f->name.ends_with("TotalAmunition"))
        members.push_back("PlayerControll." + f->name);
  members.push_back("Save.exists");
  members.push_back("Save.slots");
  return members;
}

bool hasFloats(const Value& v) {
  if (v.is_number_float()) return true;
  if (v.is_array())
    for (const Value& e : v)
      if (hasFloats(e)) return true;
  return false;
}

}  // namespace

double SessionRecorder::quantize(double seconds) {
  return std::round(seconds * 1e6) / 1e6;
}

void SessionRecorder::start(engine::App& app, const Value& scene, std::uint64_t seed) {
  header_ = Ordered::object();
  header_["scene"] = scene;
  header_["seed"] = seed;
  screenWidth_ = app.screenWidth();
  screenHeight_ = app.screenHeight();
  header_["screen"] = Ordered::array({screenWidth_, screenHeight_});
  Ordered settings = Ordered::object();
  for (const auto& [key, value] : app.settings().values()) settings[key] = value;
  if (!settings.empty()) header_["settings"] = settings;
  std::string error;
  Value save = host::readSave(app, &error);
  if (!save.is_null()) header_["save"] = save;
  steps_.clear();
  pendingFrames_.clear();
  frames_ = 0;
}

void SessionRecorder::flushFrames() {
  if (pendingFrames_.empty()) return;
  steps_.push_back(Ordered{{"frameTimes", pendingFrames_}});
  pendingFrames_.clear();
}

void SessionRecorder::add(Ordered step) {
  flushFrames();
  steps_.push_back(std::move(step));
}

void SessionRecorder::endFrame(engine::App& app, double seconds) {
  // The window sets the game's screen before each frame; a window made larger or smaller changes it
  // from that frame on.
  if (app.screenWidth() != screenWidth_ || app.screenHeight() != screenHeight_) {
    screenWidth_ = app.screenWidth();
    screenHeight_ = app.screenHeight();
    Ordered size = Ordered::array({screenWidth_, screenHeight_});
    if (frames_ == 0 && steps_.empty())
      header_["screen"] = size;
    else
      add(Ordered{{"screen", size}});
  }
  pendingFrames_.push_back(quantize(seconds));
  ++frames_;
}

void SessionRecorder::pointer(host::Phase phase, engine::Vec2 at) {
  add(Ordered{{"pointer", phaseName(phase)}, {"at", point(at)}});
}

void SessionRecorder::touch(int finger, host::Phase phase, engine::Vec2 at) {
  add(Ordered{{"touch", phaseName(phase)}, {"finger", finger}, {"at", point(at)}});
}

void SessionRecorder::key(const std::string& key, bool down) {
  add(Ordered{{down ? "keyDown" : "keyUp", key}});
}

void SessionRecorder::called(const std::string& path, const std::string& operation) {
  add(Ordered{{"call", path + "." + operation}, {"args", Ordered::array()}});
}

bool SessionRecorder::finish(engine::App& app, std::string* error) {
  flushFrames();
  host::IdMap ids;
  script::Paths paths(app, ids);
  std::vector<Ordered> checks;
  for (const std::string& member : endMembers()) {
    script::Read r = paths.read(member);
    if (!r.ok) continue;  // not in this scene (the menu has no player)
    if (member.starts_with("PlayerControll.") && !r.value.is_number()) continue;
    Ordered check{{"expect", member}};
    if (hasFloats(r.value)) {
      check["near"] = r.value;
      check["tol"] = member == "Time.time" ? 1e-6 : 1e-3;
    } else {
      check["eq"] = r.value;
    }
    check["note"] = "as the recorded session ended";
    checks.push_back(std::move(check));
  }
  // One step a line: readable, and a diff of two recordings shows what changed.
  std::string text = "{\n";
  for (auto& [key, value] : header_.items()) text += "  \"" + key + "\": " + value.dump() + ",\n";
  text += "  \"steps\": [\n";
  std::size_t n = steps_.size() + checks.size();
  std::size_t i = 0;
  for (const Ordered& s : steps_) text += "    " + s.dump() + (++i < n ? ",\n" : "\n");
  for (const Ordered& s : checks) text += "    " + s.dump() + (++i < n ? ",\n" : "\n");
  text += "  ]\n}\n";
  return engine::writeFileAtomically(file_, text, error);
}

}  // namespace app
