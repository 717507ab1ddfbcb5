#pragma once
// The parsed form of a scene or template file: what each object, component and instance says,
// checked for shape and names but not yet built. Values stay JSON until they are converted
// against a live object tree (references need every object of the file to exist first).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine::content {

struct FieldDesc {
  const FieldInfo* info = nullptr;  ///< never null: unknown or private fields are left out
  Value value;                      ///< as written in the file
  bool plain = false;               ///< no reference, find or asset anywhere in it: set as it stands
  bool hasFind = false;             ///< a find somewhere in it (looked for in the scene it is built into)
};

struct ComponentDesc {
  const TypeInfo* type = nullptr;  ///< a registered, concrete component class
  std::vector<FieldDesc> fields;   ///< in file order
};

/// One entry of an instance's "override": `Type`, `Child/Path:Type` or `*:Type`.
struct OverrideDesc {
  std::string key;          ///< as written, for messages
  std::string childPath;    ///< "" for the instance's root
  bool everywhere = false;  ///< `*:Type`: every component of the type in the instance
  const TypeInfo* type = nullptr;
  std::vector<FieldDesc> fields;
};

struct ObjectDesc {
  std::string path;  ///< where it stands in its file ("Street/Wall"), for messages
  std::string id;    ///< "" when it has none

  // Unset values take the object defaults, or for an instance the template root's own.
  std::optional<std::string> name;
  std::optional<std::string> tag;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<bool> navigation;
  std::optional<Vec3> position;
  std::optional<Vec3> rotation;  ///< Euler degrees
  std::optional<Vec3> scale;
  /// Roots of a scene file only: "ID" or "ID/Child/Path" of the object of the same file to stand
  /// under once every object of the file exists.
  std::optional<std::string> parent;

  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;

  std::string templateName;  ///< an instance when not empty
  std::vector<OverrideDesc> overrides;

  bool isInstance() const { return !templateName.empty(); }
};

/// A scene file (several roots) or a template file (one root).
struct FileDesc {
  std::string label;              ///< "scenes/Level1.json", names the file in problems
  std::string name;               ///< the scene's "name", or the template's
  std::optional<int> buildIndex;  ///< inline scenes of scenarios may carry one
  std::vector<ObjectDesc> roots;
};

}  // namespace engine::content
