#pragma once
// The one grammar of paths that name an object or a component of the scene, as finds in scene files
// and scenarios write them:
//   Type               the one component of that class in the scene (active or not)
//   #id  #id/Child/Grandchild  #id:Type  #id/Child:Type    by id
//   tag:Name  tag:Name:Type                                the first active object with the tag
//   name:Name  name:Name:Type                              the first active object with the name
// `Transform` counts as a component class after a ':' (every object has one). Scenarios may also name
// a class by itself for its static members (`SaveLoadGame.savedDataGames`).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/core/world.h"

namespace engine::content {

struct FindPath {
  enum class Kind { Type, Id, Tag, Name };
  Kind kind = Kind::Type;
  std::string key;    ///< the id, tag or object name (unused for Kind::Type)
  std::string child;  ///< below an id: "Child/Grandchild", or ""
  /// Kind::Type: the class; otherwise the class after the last ':' (nullptr: the object itself).
  const TypeInfo* component = nullptr;
};

/// A component class by name (`Transform` too); null with `error` set when there is none.
const TypeInfo* findComponentClass(std::string_view name, std::string* error);

/// Parses a path; refused when it is malformed or names an unknown class. With `classes`, a class path
/// may name any registered class, component or not (for its statics).
Result<FindPath> parseFindPath(std::string_view text, bool classes = false);

/// How `#id` paths find their object (ids belong to a file or a scenario, not to the world).
using IdLookup = std::function<SceneObject*(const std::string& id)>;

/// What a path found: a scene object or a component, or a class's static members.
struct Found {
  Object* object = nullptr;
  const TypeInfo* statics = nullptr;
  std::string why;       ///< why nothing was found
  bool badPath = false;  ///< the path itself is wrong (malformed, an unknown class or id), not the scene
  explicit operator bool() const { return object || statics; }
};

struct FindContext {
  IdLookup ids;
  /// Whether an id was ever given, so that an id whose object has been removed is told from one
  /// never given; without it, an id that finds nothing is unknown.
  std::function<bool(const std::string& id)> idGiven;
  /// Class paths may name a class's statics: when the class is no component, when `member` (the
  /// member or operation about to be used) is static, or when the scene has no component of it.
  bool statics = false;
  std::string_view member;
};

/// What the path names in `world` now.
Found findPath(const World& world, std::string_view text, const FindContext& context);
/// The same for a path parsed already.
Found findParsed(const World& world, const FindPath& path, const FindContext& context);

/// The object (a SceneObject) or component the path names in `world`; nullptr with `error` set
/// (what matched nothing, or that a class has several components where one was asked for).
Object* resolveFindPath(const World& world, const FindPath& path, const IdLookup& ids, std::string* error);

}  // namespace engine::content
