// The globals a path may start with: `Time`, `App` and `Scene` are described to the reflection system
// here and read and written through those descriptions, as components are; `Save`, `Log`, `Settings`,
// `Count(...)` and `All(...)` are forms of their own.
#include <algorithm>
#include <cstdint>

#include "app/host/bridge.h"
#include "app/script/paths.h"
#include "engine/core/world.h"

namespace app::script {
namespace {

using engine::Access;
using engine::TypeBuilder;
using engine::TypeInfo;

// A description built once, of a class that is not in the registry (a path does not name it as a class).
template <class T, class Describe>
const TypeInfo* described(const char* name, Describe describe) {
  // The caller gets a pointer that is never freed, so each call of this function makes one more
  // TypeInfo; the callers below hold the result in a static for that reason.
  auto* info = new TypeInfo();  // lives as long as the program, as every class description does
  info->name = name;
  TypeBuilder<T> b(*info);
  // The callback gets the builder and the bare info, so it can register fields and then adjust one
  // already registered, as timeType does.
  describe(b, *info);
  return info;
}

// The game's clock: read-only but for its time scale.
const TypeInfo* timeType() {
  using engine::Time;
  // Built on the first call and reused, so the pointer stays the same and the setter below is
  // wrapped just once.
  static const TypeInfo* type = described<Time>("Time", [](TypeBuilder<Time>& t, TypeInfo& info) {
    t.field("time", &Time::time, Access::ReadOnly)
        .field("unscaledTime", &Time::unscaledTime, Access::ReadOnly)
        .field("timeScale", &Time::timeScale)
        .field("frameCount", &Time::frameCount, Access::ReadOnly)
        .field("realtimeSinceStartup", &Time::realtimeSinceStartup, Access::ReadOnly)
        .field("timeSinceLevelLoad", &Time::timeSinceLevelLoad, Access::ReadOnly)
        .field("deltaTime", &Time::deltaTime, Access::ReadOnly)
        .field("fixedDeltaTime", &Time::fixedDeltaTime, Access::ReadOnly);
    // The result of the search is dereferenced unchecked, so "timeScale" must be registered above
    // under exactly this name.
    engine::FieldInfo& scale =
        *std::find_if(info.fields.begin(), info.fields.end(),
                      [](const engine::FieldInfo& f) { return f.name == "timeScale"; });
    // The field's own setter is captured by value before it is replaced; looking up scale.set at
    // call time would make the wrapper call itself. Both ends are allowed: 0 and 100 pass, 100.5
    // is refused with the message.
    scale.set = [set = scale.set](void* time, const Value& v) -> std::string {
      if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 100)
        return "Time.timeScale takes a number from 0 to 100";
      return set(time, v);
    };
  });
  return type;
}

// With each field read-only, a write such as App.platform ends in writeGlobal's "is read-only"
// answer.
const TypeInfo* appType() {
  using engine::App;
  static const TypeInfo* type = described<App>("App", [](TypeBuilder<App>& t, TypeInfo&) {
    t.field("quitRequested", &App::quitRequested, Access::ReadOnly)
        .field("targetFrameRate", &App::targetFrameRate, Access::ReadOnly)
        .field("vSyncCount", &App::vSyncCount, Access::ReadOnly)
        .field("antiAliasing", &App::antiAliasing, Access::ReadOnly)
        .field("sleepTimeout", &App::sleepTimeout, Access::ReadOnly)
        .field("platform", &App::platform, Access::ReadOnly);
  });
  return type;
}

// Keep these fields read-only: globals() casts const away from the active scene to fill the
// instance pointer, and a writable field here would write through it.
const TypeInfo* sceneType() {
  using engine::SceneInfo;
  static const TypeInfo* type = described<SceneInfo>("Scene", [](TypeBuilder<SceneInfo>& t, TypeInfo&) {
    t.field("name", &SceneInfo::name, Access::ReadOnly)
        .field("buildIndex", &SceneInfo::buildIndex, Access::ReadOnly);
  });
  return type;
}

// Accepts one plain name, so "volume" passes while "", "a.b" and "a[0]" do not. Single-step writes
// and settings keys rely on this.
bool oneName(std::string_view member) {
  return !member.empty() && member.find_first_of(".[") == std::string_view::npos;
}

}  // namespace

// A row has either a type with an instance function, or a read function of its own; readGlobal
// calls instance without a check when read is null. The table is static, so the pointers
// globalNamed hands out stay valid.
const std::vector<Paths::Global>& Paths::globals() {
  static const std::vector<Global> table = {
      {"Time", timeType(), [](engine::App& a) -> void* { return &a.world().time(); }},
      {"App", appType(), [](engine::App& a) -> void* { return &a; }},
      // Every member of the scene is read-only: nothing writes through this pointer.
      {"Scene", sceneType(),
       [](engine::App& a) -> void* { return const_cast<engine::SceneInfo*>(&a.world().activeScene()); }},
      {"Save", nullptr, nullptr, &Paths::readSave},
      {"Log", nullptr, nullptr, &Paths::readLog},
      {"Settings", nullptr, nullptr, &Paths::readSetting, &Paths::writeSetting},
      {"Count(", nullptr, nullptr, &Paths::readCollection},
      {"All(", nullptr, nullptr, &Paths::readCollection},
  };
  return table;
}

// A name ending in "(" matches by prefix, so "Count(tag:Player)" finds "Count("; the others must
// match whole, so "Timer" is not taken for "Time".
const Paths::Global* Paths::globalNamed(std::string_view head) {
  for (const Global& g : globals()) {
    std::string_view name = g.name;
    if (name.ends_with('(') ? head.starts_with(name) : head == name) return &g;
  }
  return nullptr;
}

// When handled comes back false the returned Read means nothing, and the caller goes on to look
// the path up in the scene.
Read Paths::readGlobal(std::string_view full, bool* handled) const {
  auto [head, member] = split(full);
  const Global* g = globalNamed(head);
  *handled = g != nullptr;
  if (!g) return {};
  if (g->read) return (this->*g->read)(head, member);
  // Without this check a bare "Time" would reach readChain with no object and an empty chain,
  // which reads as a successful null.
  if (member.empty()) return Read::wrongPath("no member \"\" on " + head);
  // The global stands as a record: read like a component's member chain.
  return readChain(nullptr, g->type, g->instance(app_), member);
}

// As in readGlobal, an empty string with handled false is not a success but a sign that the path
// is no global.
std::string Paths::writeGlobal(std::string_view full, const Value& v, bool* handled) const {
  auto [head, member] = split(full);
  const Global* g = globalNamed(head);
  *handled = g != nullptr;
  if (!g) return {};
  if (g->write) return (this->*g->write)(member, v);
  // Only one plain member can be set here, so a longer chain leaves f null. That, an unknown
  // member and a global without a type, such as Log, share the "is read-only" answer.
  const engine::FieldInfo* f = g->type && oneName(member) ? g->type->field(member) : nullptr;
  if (!f || !f->set || f->access == Access::ReadOnly) return "\"" + std::string(full) + "\" is read-only";
  return f->set(g->instance(app_), v);
}

Read Paths::readSave(std::string_view, std::string_view member) const {
  if (member == "exists") return Read::of(host::saveExists(app_));
  // Checked before the save is read, so a misspelt member is a wrong path whether or not a save
  // exists.
  if (member != "slots" && !member.starts_with("slots.") && !member.starts_with("slots["))
    return Read::wrongPath("no member \"" + std::string(member) + "\" on Save");
  std::string why;
  Value slots = host::readSave(app_, &why);
  if (!why.empty()) return Read::nothing(why);
  if (slots.is_null()) return Read::nothing("there is no save file");
  // The slots are wrapped in a record so that the chain can be walked unchanged: "slots[0].name"
  // takes "slots", then element 0, then "name".
  return readValueChain(Value{{"slots", slots}}, member);
}

Read Paths::readLog(std::string_view, std::string_view member) const {
  if (!member.empty()) return Read::wrongPath("Log has no members");
  Value lines = Value::array();
  for (auto& l : app_.logLines()) lines.push_back(l);
  return Read::of(lines);
}

Read Paths::readSetting(std::string_view, std::string_view member) const {
  if (!oneName(member)) return Read::wrongPath("Settings is read as Settings.KEY");
  std::string key(member);
  // A key that is not set reads as null, which an expectation can tell from a key set to 0.
  return Read::of(app_.settings().hasKey(key) ? Value(app_.settings().getInt(key)) : Value());
}

std::string Paths::writeSetting(std::string_view member, const Value& v) const {
  if (!oneName(member)) return "Settings is written as Settings.KEY";
  // The value must be an integer in form too: 3 is accepted, 3.0 is not.
  if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
    return "a setting is an integer";
  app_.settings().setInt(std::string(member), v.get<int>());
  return {};
}

}  // namespace app::script
