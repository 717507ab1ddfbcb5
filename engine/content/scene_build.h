#pragma once
// Building parsed scene and template files into a world: objects first (instances expanded in
// place from their templates' files, each file with its own ids), then every field in file order
// (a template's own values, then the instance's overrides, innermost first; only the last value of
// a field is resolved against the scene), then the components' own checks. References need every
// object of the file to exist, which is why fields come last.
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/problem.h"
#include "engine/content/scene_desc.h"
#include "engine/core/world.h"

namespace engine::content {

/// Deepest chain of templates inside templates.
constexpr int kMaxTemplateNesting = 16;

/// Where instances find their templates' parsed files.
class TemplateSource {
 public:
  virtual ~TemplateSource() = default;
  /// The parsed file of template `name` (its own problems go to `problems`), or nullptr with
  /// `why` set when there is no such template.
  virtual const FileDesc* templateFile(const std::string& name, ProblemList& problems, std::string* why) = 0;
};

/// A field of a template object that names something of the scene it will be copied into; set on
/// each copy once the copy is in its scene.
struct DeferredFind {
  std::vector<int> objectPath;  ///< child indices from the template's root
  int componentIndex = 0;       ///< index in the object's components (0 is the transform)
  const FieldInfo* field = nullptr;
  Value value;        ///< references already point into the template's tree
  std::string where;  ///< "Monster4/Body: HeadShoot.target", for warnings
};

class SceneBuild {
 public:
  enum class Mode {
    Scene,     ///< finds are resolved in the world once every object exists
    Template,  ///< finds in the scene wait for each copy (see DeferredFind)
  };

  /// Problems are added to `problems`; intrinsic faults name the file that holds the faulty text,
  /// faults that depend on the scene (finds, component checks) name `topLabel` and the object's
  /// place in the built tree.
  SceneBuild(World& world, TemplateSource& templates, Mode mode, const std::string& topLabel,
             ProblemList& problems);

  /// Creates the objects of `file` (its roots at the world's root, or under `parent`), then moves
  /// each root that names a "parent" under it. Call inside a batch of the world; fields are set by
  /// `finish`. Returns the file's roots, in file order, wherever they stand by then.
  std::vector<SceneObject*> addFile(const FileDesc& file, Transform* parent = nullptr);
  /// Creates one object (or instance) whose ids and references belong to `label`.
  SceneObject* addObject(const ObjectDesc& desc, const std::string& label, Transform* parent = nullptr);
  /// Applies an "override" map to an object already added by this build (template copies made
  /// at run time); references in it belong to `label`.
  void addOverrides(SceneObject& root, const std::vector<OverrideDesc>& overrides, const std::string& label,
                    const std::string& where);

  /// Sets every field. Then, when `validate`, asks each component built to check itself.
  void finish(bool validate);
  /// Whether `finish` wrote `field` of `c` (the file or an override gave it a value).
  bool writes(const Component& c, const FieldInfo& field) const;

  /// The ids of the top file (or object) and the objects they name.
  const std::map<std::string, SceneObject*>& topIds() const;
  /// Template mode: the finds left for copies, relative to `root`.
  std::vector<DeferredFind> deferredFinds(const SceneObject& root) const;
  /// Objects flagged "navigation": false (left out of navigation meshes).
  const std::vector<Ref<SceneObject>>& navigationExcluded() const { return noNavigation_; }

 private:
  struct Scope {
    std::string label;
    std::map<std::string, SceneObject*> ids;
  };
  // The texts a field's messages name are the build's own or its files' (they outlive the build's
  // fields), so that a field waiting to be set holds no copies of them.
  struct PendingField {
    Ref<Component> component;
    const FieldDesc* desc = nullptr;
    Scope* scope = nullptr;
    const std::string* originPath = nullptr;  // object path in the scope's file
    const std::string* shownAs = nullptr;     // the class, or the override key
    const std::string* scenePath = nullptr;
  };
  struct Built {
    Ref<Component> component;
    const std::string* scenePath = nullptr;
  };
  struct Deferred {
    Ref<Component> component;
    const FieldInfo* field;
    Value value;
    std::string where;
  };
  struct Made {
    const ObjectDesc* desc;
    SceneObject* object;
  };

  /// Moves each of a file's roots that names a "parent" under it, keeping its place in the world.
  void placeUnderParents(const std::vector<Made>& roots, Scope& scope);

  SceneObject* create(const ObjectDesc& d, Transform* parent, Scope& scope,
                      const std::string& parentScenePath, const std::string* nameOverride);
  SceneObject* createInstance(const ObjectDesc& d, Transform* parent, Scope& scope,
                              const std::string& parentScenePath, const std::string* nameOverride);
  void queueOverrides(SceneObject& root, const std::vector<OverrideDesc>& overrides, Scope& scope,
                      const std::string& originPath, const std::string& scenePath);
  void applyObjectKeys(const ObjectDesc& d, SceneObject& o);
  /// `replaced`: a later value of the build writes the same field.
  void setField(const PendingField& p, bool replaced);
  /// Turns the file's forms into engine values; "" or the reason. Without `resolveFinds`, finds are
  /// left unlooked-for (as null).
  std::string convert(const Value& in, const FieldInfo& field, Scope& scope, Value& out, bool& deferred,
                      bool resolveFinds);
  Object* resolveRef(const std::string& text, const std::string& component, const TypeInfo* want,
                     Scope& scope, std::string* why);
  std::string scenePathOf(const SceneObject& o, const SceneObject* root, const std::string& rootPath) const;
  /// The same, as a text that lasts as long as the build.
  const std::string* keptScenePath(const SceneObject& o, const SceneObject* root,
                                   const std::string& rootPath);
  const std::string* keep(std::string text);
  std::string scenePathOf(const Component& c) const { return scenePathOf(c.object(), nullptr, ""); }
  bool isDeferred(const Component& c, const std::string& field) const;
  void report(const std::string& file, const std::string& object, const std::string& component,
              const std::string& field, const std::string& reason);

  World& world_;
  TemplateSource& templates_;
  Mode mode_;
  std::string topLabel_;
  ProblemList& problems_;
  std::deque<Scope> scopes_;
  Scope* top_ = nullptr;
  std::vector<std::string> expanding_;  // templates being expanded, outermost first
  std::vector<PendingField> pending_;
  std::vector<Built> built_;
  std::vector<Deferred> deferred_;
  std::vector<Ref<SceneObject>> noNavigation_;
  std::unordered_map<uint64_t, std::string> objectPaths_;  // object id -> place in the built tree
  std::deque<std::string> kept_;                           // other texts the fields' messages name
  /// (component id, field) set by finish, in order.
  std::vector<std::pair<uint64_t, const FieldInfo*>> written_;
};

}  // namespace engine::content
