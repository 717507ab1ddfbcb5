#pragma once
// The content folder of a game, installed in an app:
//   build.json                  {"scenes": [NAME, ...]}: the build list (build index = position)
//   scenes/NAME.json            scenes; those outside the build list load by name in hosts and
//                               scenarios, but the game's own scene loads cannot reach them
//   templates/NAME.json         object templates (asset kind "template")
//   sounds/NAME.wav             clips ("clip")
//   pictures/NAME.png           sprites and textures ("sprite", "texture")
//   controllers/NAME.json       animation controllers ("controller")
//   models/NAME.glb (.gltf)     models ("model"), glTF 2.0
// The scene format is in docs/scene-format.md. Every fault is reported as a Problem; a scene with
// any problem is never built into a running world.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_template.h"
#include "engine/content/problem.h"
#include "engine/content/scene_build.h"
#include "engine/core/app.h"

namespace engine::content {

/// Objects by their ids in a scene file (or an object added from a scenario).
using IdMap = std::map<std::string, Ref<SceneObject>>;

struct BuildOptions {
  /// Run each component's own checks (TypeInfo::validate); their problems fail the build.
  bool validate = true;
};

class Content : public TemplateSource {
 public:
  explicit Content(std::filesystem::path dir);
  ~Content() override;
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

  /// While set, the asset loaders read every picture, sound and model whole (the checker's way);
  /// otherwise a load reads what a run needs, headers, and leaves the decoding to whoever draws or plays.
  void setReadWhole(bool whole) { readWhole_ = whole; }
  bool readsWhole() const { return readWhole_; }

  /// build.json's scene names, read once; a missing or malformed file is a problem.
  const std::vector<std::string>& buildList(ProblemList& problems);

  // Scenes ------------------------------------------------------------------------------------------
  /// Builds the scene `name` (an inline scene of that name, else scenes/NAME.json) into `world`:
  /// its objects at the root, fields set, finds resolved, components checked. Call inside a batch
  /// of the world (World::loadSceneNow holds one). On any problem nothing is left in the world and
  /// false is returned. The scene's ids are kept for `sceneIds`.
  bool buildScene(World& world, const std::string& name, ProblemList& problems,
                  const BuildOptions& options = {});
  /// Makes an inline scene document (a scene file's JSON) loadable by its name; returns the name,
  /// or "" with problems when the document is malformed. `label` names it in problems.
  std::string addInlineScene(const Value& doc, const std::string& label, ProblemList& problems);
  /// The build index an inline scene asked for, if any.
  std::optional<int> inlineBuildIndex(const std::string& name) const;
  /// Ids of the scene built last by `buildScene`.
  const IdMap& sceneIds() const { return sceneIds_; }
  /// Where the navigation mesh of scene `name` is stored (beside its file); none for an inline scene
  /// or a scene without a file.
  std::optional<std::filesystem::path> storedMeshFile(const std::string& name) const;
  /// Objects of the scene built last that were marked "navigation": false.
  const std::vector<Ref<SceneObject>>& navigationExcluded() const { return noNavigation_; }

  // Objects added to a running scene ------------------------------------------------------------------
  /// Adds an OBJECT or INSTANCE (scene format) under `parent` (or at the root); it comes to life at
  /// once. Its ids are added to `ids`. Null with problems (and nothing added) when it is faulty.
  SceneObject* createObject(World& world, const Value& object, Transform* parent, const std::string& label,
                            ProblemList& problems, IdMap* ids = nullptr);
  /// Copies a template into the scene as the game does (the root named "NAME(Clone)"), with an
  /// "override" map (null or an object) applied before it comes to life.
  SceneObject* spawn(World& world, const std::string& templateName, const Value& overrides,
                     std::optional<Vec3> position, std::optional<Quat> rotation, Transform* parent,
                     const std::string& label, ProblemList& problems);

  // Templates ---------------------------------------------------------------------------------------
  /// The template asset `name`, built on first use; null with `error` set when it is missing or has
  /// problems (its problems are kept: `templateProblems`).
  std::shared_ptr<ContentTemplate> loadTemplate(const std::string& name, std::string* error);
  /// Every problem found in templates/NAME.json (parsing and building), after `loadTemplate`.
  const ProblemList& templateProblems(const std::string& name);
  const FileDesc* templateFile(const std::string& name, ProblemList& problems, std::string* why) override;

  /// Files' labels as problems show them.
  static std::string sceneLabel(const std::string& name) { return "scenes/" + name + ".json"; }
  static std::string templateLabel(const std::string& name) { return "templates/" + name + ".json"; }

 private:
  bool readWhole_ = false;
  struct FileEntry {
    bool exists = false;
    FileDesc desc;
    ProblemList problems;
  };
  struct TemplateEntry {
    std::shared_ptr<ContentTemplate> asset;  // also set while it is being built
    bool building = false;
    bool done = false;
    ProblemList problems;  // parsing and building
  };

  FileEntry& sceneFile(const std::string& name);
  FileEntry& templateEntryFile(const std::string& name);
  void forward(const ProblemList& problems);

  std::filesystem::path dir_;
  /// Template trees are built here: a world that never runs, whose batch stays open, so nothing in
  /// a template ever comes to life. It outlives the trees.
  std::unique_ptr<World> templateWorld_;
  std::optional<std::vector<std::string>> buildList_;
  ProblemList buildListProblems_;
  std::map<std::string, std::unique_ptr<FileEntry>> scenes_, inlineScenes_, templateFiles_;
  std::map<std::string, TemplateEntry> templates_;
  std::vector<ProblemList*> sinks_;  // builds in progress, told about the templates they load
  IdMap sceneIds_;
  std::vector<Ref<SceneObject>> noNavigation_;
};

/// Installs the content of `dir` into `app`: the asset loaders, the build list and the scene
/// builder. The content lives as long as the app's asset store. Null with problems when the folder
/// or its build.json is unusable.
std::shared_ptr<Content> install(App& app, const std::filesystem::path& dir, ProblemList& problems);

/// The content installed in `world`'s app, or null.
Content* installed(const World& world);

}  // namespace engine::content
