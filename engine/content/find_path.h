#pragma once
// Paths that name an object or a component of the scene, as finds in scene files and scenarios
// write them:
//   Type               the one component of that class in the scene (active or not)
//   #id  #id/Child/Grandchild  #id:Type  #id/Child:Type    by id
//   tag:Name  tag:Name:Type                                the first active object with the tag
//   name:Name  name:Name:Type                              the first active object with the name
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

/// Parses a path; none with `error` set when it is malformed or names an unknown class.
std::optional<FindPath> parseFindPath(std::string_view text, std::string* error);

/// How `#id` paths find their object (ids belong to a file or a scenario, not to the world).
using IdLookup = std::function<SceneObject*(const std::string& id)>;

/// The object (a SceneObject) or component the path names in `world`; nullptr with `error` set
/// (what matched nothing, or that a class has several components where one was asked for).
Object* resolveFindPath(const World& world, const FindPath& path, const IdLookup& ids, std::string* error);

}  // namespace engine::content
