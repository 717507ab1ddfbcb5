#pragma once
// Object templates read from content/templates/NAME.json. The tree is built once, in a world that
// never runs, and copied by World::instantiate; fields that find something in the scene are set
// on each copy as it is made.
#include <functional>
#include <memory>
#include <vector>

#include "engine/content/scene_build.h"
#include "engine/core/world.h"

namespace engine::content {

class ContentTemplate : public ObjectTemplate {
 public:
  /// The fields of the tree that name objects of the scene the copy goes into.
  std::vector<DeferredFind> finds;
  /// While set, copies are made without their finds: whoever makes the copy writes fields of its own
  /// on it first, then resolves the rest with `resolveCopyFinds`.
  bool holdFinds = false;

  /// Installs `afterCopy`. The template must stay where it is (it is shared by pointer).
  void armCopies();
};

/// Fields of a copy that something else has written.
using WrittenField = std::function<bool(const Component&, const FieldInfo&)>;

/// Sets the deferred finds of `tmpl` on `copy` (a fresh copy of its tree in `world`), but those of
/// fields `written` names, which keep the value they were given. What cannot be resolved is reported
/// as a warning of the current app and left unset.
void resolveCopyFinds(const ContentTemplate& tmpl, World& world, SceneObject& copy,
                      const WrittenField& written = {});

}  // namespace engine::content
