#pragma once
// The world: the active scene's objects, the frame loop, time, delayed calls, routines, templates,
// removals and scene loads. One world per app; everything runs on one thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

class App;
class World;

/// An engine module's hooks into the frame (physics, navigation, animation, sound, interface).
/// Systems are called in the order they were added.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  /// Start of a frame, after scene loads and starts, before the physics steps (input, interface hits).
  virtual void beginFrame(World&) {}
  /// One physics step of `dt` seconds, right after the components' fixedUpdate calls.
  virtual void physicsStep(World&, double dt) {}
  /// After the per-frame updates, delayed calls and routines; before the after-update calls.
  virtual void afterUpdate(World&) {}
  /// After the after-update calls, before removals (drawing and sound read the settled frame here).
  virtual void endFrame(World&) {}
  /// A component is about to be deleted (its object's removal, its own, or the scene's end).
  virtual void componentRemoved(Component&) {}
  /// The active scene is about to be unloaded (every object goes).
  virtual void sceneUnloading(World&) {}
  /// The world itself is going away: every object goes next, with its removal calls, and nothing runs
  /// after it. A system may let go of what it keeps for the components all at once, rather than as each
  /// is removed.
  virtual void worldClosing(World&) {}
  /// A new scene has been built and brought to life (e.g. bake its navigation mesh).
  virtual void sceneLoaded(World&) {}
};

/// An object tree kept outside the scene, copied into it by World::instantiate.
class ObjectTemplate : public Asset {
 public:
  static constexpr const char* kAssetKind = "template";
  std::unique_ptr<SceneObject> root;
  /// Run on each copy after its fields are set and before it comes to life (resolves look-ups the
  /// template could not fix at load time, such as finds in the scene).
  std::function<void(World&, SceneObject& copy)> afterCopy;
};

/// The result of an asynchronous scene load: done once the new scene has started.
class SceneLoad {
 public:
  bool isDone() const { return done_; }

 private:
  friend class World;
  bool done_ = false;
};

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
};

class World {
 public:
  explicit World(App* app = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  App* app() const { return app_; }

  // Frame -------------------------------------------------------------------------------------------
  /// Runs one frame of `unscaledSeconds` host time (see docs/frame.md for the order of the phases).
  void step(double unscaledSeconds);
  Time& time() { return time_; }
  const Time& time() const { return time_; }

  // Objects -----------------------------------------------------------------------------------------
  /// A new object at the root or under `parent`. Outside a batch it is live at once: components added
  /// to it get their creation call immediately.
  SceneObject* createObject(std::string name, Transform* parent = nullptr);
  /// Objects made inside a batch come to life together when the outermost batch ends, after every one
  /// of them exists (so that their creation calls can find each other).
  void beginBatch();
  void endBatch();
  /// Removes an object with everything below it, or a component, at the end of this frame or after a
  /// delay in game time. Handles to it read as none from then on.
  void destroy(SceneObject* object, double delaySeconds = 0);
  void destroy(Component* component, double delaySeconds = 0);

  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  /// The first active object with the tag, in hierarchy order; nullptr when none.
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;
  /// The first active object with the name.
  SceneObject* find(std::string_view name) const;
  /// Every component of the type (or derived), on active objects unless `includeInactive`, in hierarchy
  /// order. What a walk of the hierarchy found is kept per type until the structure version moves on,
  /// so asking every frame costs a walk of the matches only.
  std::vector<Component*> findComponents(const TypeInfo& type, bool includeInactive = false) const;
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    auto all = findComponents(typeOf<T>(), includeInactive);
    return all.empty() ? nullptr : static_cast<T*>(all.front());
  }
  /// Visits every object in hierarchy order (depth first).
  void forEachObject(const std::function<void(SceneObject&)>& visit) const;

  /// Copies a template into the scene; its root is named "<template>(Clone)". Without a position or
  /// rotation the template's own are used. The copy comes to life at once.
  SceneObject* instantiate(const ObjectTemplate& tmpl, std::optional<Vec3> position = {},
                           std::optional<Quat> rotation = {}, Transform* parent = nullptr);
  /// Takes a root object (with its tree) out of this world without removing it: how template trees
  /// leave the never-running world they are built in, and how a scene that fails its check is taken
  /// out again. The tree gets no removal calls, and no frame of this world calls it again. Null when
  /// `root` is not a root of this world.
  std::unique_ptr<SceneObject> detach(SceneObject* root);
  /// Copies an object tree (fields with references inside the tree point into the copy).
  SceneObject* cloneTree(const SceneObject& source, Transform* parent);

  // Delayed calls by operation name -----------------------------------------------------------------
  void invoke(Component& target, std::string_view operation, double delaySeconds);
  void cancelInvoke(Component& target, std::string_view operation);
  void cancelInvokes(Component& target);
  int invokingCount(const Component& target, std::string_view operation) const;

  // Routines ----------------------------------------------------------------------------------------
  void startRoutine(Component& owner, Routine routine);
  void stopRoutines(Component& owner);

  // Systems -----------------------------------------------------------------------------------------
  template <class S>
  S* addSystem(std::unique_ptr<S> system) {
    S* raw = system.get();
    systems_.push_back({std::type_index(typeid(S)), std::move(system)});
    return raw;
  }
  template <class S>
  S* system() const {
    for (auto& s : systems_)
      if (s.type == std::type_index(typeid(S))) return static_cast<S*>(s.system.get());
    return nullptr;
  }

  // Scenes ------------------------------------------------------------------------------------------
  /// Builds the named scene's objects into the world; false with `error` set when it cannot.
  using SceneBuilder = std::function<bool(World&, const std::string& name, std::string* error)>;
  void setBuildList(std::vector<std::string> sceneNames) { buildList_ = std::move(sceneNames); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  void setSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
  /// Starts loading a scene of the build list; it replaces the current one at the start of a later
  /// frame. A name not in the build list logs an error, returns nullptr and changes nothing.
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
  std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
  /// Replaces the current scene at once (hosts and tests); false with `error` set on failure.
  bool loadSceneNow(const std::string& name, int buildIndex, std::string* error);
  const SceneInfo& activeScene() const { return activeScene_; }
  void setActiveScene(SceneInfo info) { activeScene_ = std::move(info); }
  /// Removes every object of the scene now, with their removal calls; delayed calls and routines end.
  void unloadScene();

  /// Engine events for tracing (objects made and removed, delayed calls, scene loads).
  void trace(const std::string& event) const;

  /// Moves on whenever an object gets a new parent, a component or a layer, or a component or object
  /// is marked for removal or removed: what a system found by walking the hierarchy holds while it stays.
  uint64_t structureVersion() const { return structureVersion_; }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<WorldSystem> system;
  };
  struct DelayedCall {
    double due;
    uint64_t order;
    Ref<Component> target;
    std::string operation;
  };
  struct PendingRemoval {
    double due;
    uint64_t order;
    ObjectId target;  // an object or a component
  };
  struct RunningRoutine {
    Routine::Handle handle;
    Ref<Component> owner;
  };

  void completeSceneLoad();
  void runStarts();
  void runPhysicsSteps();
  void runUpdates(std::vector<Component*>& list, void (Component::*hook)(), bool Component::*skip);
  void runDelayedCalls();
  void runRoutines();
  void flushRemovals();
  bool armWait(RunningRoutine& r);

  // Lifecycle of components (called by SceneObject).
  void componentAdded(Component& c);
  void bringToLife(SceneObject& root);
  void awakeComponent(Component& c);
  void activeChanged(SceneObject& root);
  void enabledChanged(Component& c);
  void markDestroy(SceneObject& object);
  void deleteObject(SceneObject& object);
  void deleteComponent(Component& c);
  void forgetComponent(Component& c);

  App* app_;
  Time time_;
  double physicsAccumulator_ = 0;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> updates_, fixedUpdates_, lateUpdates_, pendingStarts_;
  bool listsDirty_ = false;
  int batchDepth_ = 0;
  std::vector<SceneObject*> batchRoots_;
  std::vector<DelayedCall> delayedCalls_;
  std::vector<RunningRoutine> routines_;
  std::vector<PendingRemoval> removals_;
  std::vector<SceneObject*> destroyQueue_;
  std::vector<Component*> destroyComponentQueue_;
  uint64_t order_ = 0;
  uint64_t structureVersion_ = 0;
  // Moves on when an object's name, tag or being active changes: with the structure version, what
  // findWithTag and find look at.
  uint64_t lookChanges_ = 0;
  void looked() { ++lookChanges_; }
  uint64_t lookVersion() const { return structureVersion_ + lookChanges_; }
  struct Looked {
    uint64_t version = ~uint64_t(0);
    SceneObject* found = nullptr;
  };
  mutable std::unordered_map<std::string, Looked> foundByTag_, foundByName_;
  // findComponents: every component of a type, active or not, as of a structure version.
  struct FoundComponents {
    uint64_t version = ~uint64_t(0);
    std::vector<Component*> all;
  };
  mutable std::unordered_map<const TypeInfo*, FoundComponents> found_;
  std::vector<SystemEntry> systems_;
  std::vector<std::string> buildList_;
  SceneBuilder sceneBuilder_;
  SceneInfo activeScene_;
  struct PendingLoad {
    std::string name;
    int buildIndex;
    std::shared_ptr<SceneLoad> op;
  };
  std::optional<PendingLoad> pendingLoad_;
};

}  // namespace engine
