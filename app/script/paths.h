#pragma once
// Paths of scenario files: what `Type`, `#id/Child:Type`, `tag:Name`, `name:Name:Type` and a class's
// statics name (the content's path grammar, engine/content/find_path.h), the globals, and how a member chain
// (`field[2].x`, `param.IsMove`, `weaponData.weaponList`, `all:Rigidbody.isKinematic`) reads and writes.
//
// Two kinds of failure are told apart: a path that is wrong in itself (an unknown class or member,
// an id no step has given, bad brackets) is a fault of the file, `badPath`; a path that is sound but
// finds nothing in the scene as it is now (no active object with that tag, a removed object, an
// index past the end) is a fact about the game that an expectation can fail on.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/find_path.h"
#include "engine/core/app.h"
#include "engine/core/reflect.h"

namespace app::script {

using engine::Value;

/// What a PATH (the part before the member) names: the content's finder reads every path.
using Target = engine::content::Found;

/// The result of reading a member.
struct Read {
  bool ok = false;
  Value value;
  std::string why;
  bool badPath = false;  ///< the path or member itself is wrong, not the scene

  static Read of(Value v) { return Read{true, std::move(v), {}, false}; }
  /// Sound, but nothing there now.
  static Read nothing(std::string why) { return Read{false, Value(), std::move(why), false}; }
  static Read wrongPath(std::string why) { return Read{false, Value(), std::move(why), true}; }
};

class Paths {
 public:
  Paths(engine::App& app, std::map<std::string, engine::Ref<engine::SceneObject>>& ids)
      : app_(app), ids_(ids) {}

  /// Splits "PATH.member.chain" into the path and the member chain (dots inside parentheses, as in
  /// "name:Explosion(Clone)" or "Count(tag:Player)", do not split).
  static std::pair<std::string, std::string> split(std::string_view full);

  /// What PATH names. `member` (the member or operation about to be used) lets a class that has
  /// both instances and statics answer for its statics: `AudioListener.volume`.
  Target resolve(std::string_view path, std::string_view member = {}) const;
  /// Reads "PATH.member" (or a global such as "Time.time", "Count(tag:Player)", "Log").
  Read read(std::string_view full) const;
  /// Writes a field or property (or `Time.timeScale`, `Settings.KEY`); returns why it failed, or "".
  std::string write(std::string_view full, const Value& v) const;
  /// The live object or component a PATH names, as a reference value.
  Read find(std::string_view path) const;
  /// Replaces {"path": ...} (and {"path": ..., "plus": N}, the value read plus N) and {"find": ...}
  /// inside a step's value with what they stand for, and assets written as in scene files
  /// ({"clip": "Reload"}) with asset values.
  Read substitute(const Value& v) const;
  /// Whether `v` is {"path": ...} or {"path": ..., "plus": ...}: the live value of a member, offset.
  static bool isPathForm(const Value& v);

  /// A short text for a value in messages (objects by name).
  static std::string show(const Value& v);

 private:
  // A global a path may start with (globals.cpp): a reflected part of the app (its clock, itself, the
  // active scene), read and written through its members' descriptions, or a form of its own. A new
  // global is one more row of `globals()`.
  struct Global {
    const char* name;  ///< "Time"; a name ending in "(" takes a path in brackets: "Count(tag:Player)"
    const engine::TypeInfo* type = nullptr;
    void* (*instance)(engine::App&) = nullptr;
    Read (Paths::*read)(std::string_view head, std::string_view member) const = nullptr;
    /// Null: read-only.
    std::string (Paths::*write)(std::string_view member, const Value& v) const = nullptr;
  };
  static const std::vector<Global>& globals();
  static const Global* globalNamed(std::string_view head);

  Read readGlobal(std::string_view full, bool* handled) const;
  std::string writeGlobal(std::string_view full, const Value& v, bool* handled) const;
  Read readSave(std::string_view head, std::string_view member) const;
  Read readLog(std::string_view head, std::string_view member) const;
  Read readSetting(std::string_view head, std::string_view member) const;
  std::string writeSetting(std::string_view member, const Value& v) const;
  Read readChain(engine::Object* obj, const engine::TypeInfo* type, void* ptr, std::string_view chain) const;
  Read readValueChain(Value v, std::string_view chain) const;
  Read readCollection(std::string_view head, std::string_view member) const;

  engine::App& app_;
  std::map<std::string, engine::Ref<engine::SceneObject>>& ids_;
};

/// Normalises references for comparison: a transform stands for its object.
Value canonical(const Value& v);

}  // namespace app::script
