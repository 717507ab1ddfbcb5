#pragma once
// The scene checker and the navigation bake over a content folder, as `shamble check` and
// `shamble bake` run them. Scenes are built into worlds of their own that never run: no component
// comes to life, nothing of the game runs but the components' own checks.
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content.h"

namespace engine::content {

struct CheckResult {
  ProblemList problems;
  /// Not faults of the content as it stands, but worth a look (a build-list scene not yet written).
  std::vector<std::string> warnings;
  int scenes = 0;     ///< scene files checked
  int templates = 0;  ///< template files checked
  /// "checked 7 scenes and 14 templates: no problems" (or "... : 3 problems").
  std::string summary() const;
};

/// Checks build.json, every scene file and every template file of the content (installed in the
/// current app, whose asset loaders it uses), stored navigation meshes included.
CheckResult checkContent(Content& content);

/// Whether checkScene looks at the scene's stored navigation mesh too.
enum class StoredMeshCheck {
  Report,  ///< a stored mesh that is out of date or unreadable is a problem (`shamble check`)
  Leave,   ///< left to loading, which warns and bakes the scene instead (a host starting the scene)
};

/// Checks one scene as loading would, and its stored navigation mesh when it has one and `mesh` says
/// so. A host runs this (with Leave) before it starts a scene: a scene with problems is never started,
/// while a damaged stored mesh is only a slower start.
ProblemList checkScene(Content& content, const std::string& name,
                       StoredMeshCheck mesh = StoredMeshCheck::Report);

/// What `bakeScene` did with a scene.
struct Baked {
  /// The mesh file stored; for a scene with nothing to walk on, the stale one removed ("" for none).
  std::string file;
  /// The scene has no static solid collider (a menu): there is no mesh to make, none is kept beside
  /// it, and loading it makes its empty mesh in no time.
  bool nothingToWalkOn = false;
};

/// Bakes the navigation mesh of scene `name` and stores it beside the scene's file. A scene with
/// problems is not baked: nullopt, with the problems added.
std::optional<Baked> bakeScene(Content& content, const std::string& name, ProblemList& problems);

/// The scenes/*.json and templates/*.json names of the content, sorted.
std::vector<std::string> sceneFileNames(const Content& content);
std::vector<std::string> templateFileNames(const Content& content);

}  // namespace engine::content
