#pragma once
// The special values of scene files: references to objects of the same file, finds in the scene,
// and assets by name. Everything else is a plain value handed to the field's codec.
//   {"ref": "ID"}  {"ref": "ID/Child"}  {"ref": "ID", "component": "Type"}  {"find": "PATH"}
//   {"template": "Name"}  {"clip": "name"}  {"sprite": "name"}  {"texture": "name"}  {"controller": "name"}
//   {"model": "name"}
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/reflect.h"

namespace engine::content {

enum class FormKind { None, Ref, Find, Asset };

struct Form {
  FormKind kind = FormKind::None;
  std::string text;       ///< the id path, the find path or the asset name
  std::string component;  ///< for references: the class named by "component", or ""
  std::string assetKind;  ///< for assets: "template", "clip", "sprite", "texture", "controller", "model"
};

/// What `v` is. A JSON object is a form only when its keys are exactly a form's keys (an object
/// with other keys is a record such as a button binding, whose members may hold forms).
Form formOf(const Value& v);

/// The first fault of shape in the forms inside `v` (a non-string name, an unknown component, a
/// malformed find path, a number no field could hold), or "" when there is none. Values are not
/// checked against any field here.
std::string checkForms(const Value& v);

/// Whether a find appears anywhere inside `v`.
bool containsFind(const Value& v);
/// Whether any form (a reference, a find, an asset) appears anywhere inside `v`.
bool containsForm(const Value& v);

/// `"name"` and `[i]` for messages. (Built by appending: GCC 12 at -O3 misreads `"x" + std::string`.)
std::string inQuotes(std::string_view name);
std::string indexed(std::size_t i);

/// Names of content files (scenes, templates, assets): a file name without folders, so that no
/// name reaches outside the content folder. "" when fine, else why not.
std::string checkContentName(std::string_view name);

}  // namespace engine::content
