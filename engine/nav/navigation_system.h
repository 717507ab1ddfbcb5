#pragma once
// The navigation module's part in the frame. When a scene has been built it takes the scene's
// mesh (the stored one beside the scene when that was made from the scene's static geometry as it
// is now, else a fresh bake) and makes the crowd that every enabled NavMeshAgent joins. After the
// per-frame updates it moves the crowd by the frame's game time (nothing moves at time scale 0)
// and puts each agent's object where its agent is, turned towards where it goes.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavMeshAgent;
class SceneObject;

/// Where the current scene's mesh came from.
enum class NavMeshOrigin {
  None,    ///< no scene has been made ready yet
  Stored,  ///< read from the file beside the scene
  Baked,   ///< baked from the scene's geometry
};

class NavigationSystem final : public WorldSystem {
 public:
  NavigationSystem();
  ~NavigationSystem() override;

  /// Objects whose colliders (their own and their descendants') stay out of the next scene's
  /// mesh: the scene builder passes the objects flagged "navigation": false. Cleared when a
  /// scene unloads.
  void setExcluded(std::vector<Ref<SceneObject>> objects) { excluded_ = std::move(objects); }
  const std::vector<Ref<SceneObject>>& excluded() const { return excluded_; }
  /// Where a scene's stored mesh would be (none: always bake). Set by the host from the content.
  using MeshLocator = std::function<std::optional<std::filesystem::path>(const SceneInfo& scene)>;
  void setStoredMeshLocator(MeshLocator locator) { locator_ = std::move(locator); }

  /// Makes the world's current objects the mesh and crowd now (sceneLoaded does it for scenes).
  void prepare(World& world);
  /// The scene's mesh and crowd; null until a scene is ready.
  const NavMesh* mesh() const { return mesh_.get(); }
  NavCrowd* crowd() const { return crowd_.get(); }
  NavMeshOrigin origin() const { return origin_; }

  // WorldSystem
  void afterUpdate(World& world) override;
  void componentRemoved(Component& c) override;
  void worldClosing(World&) override { closing_ = true; }
  void sceneUnloading(World& world) override;
  void sceneLoaded(World& world) override;

 private:
  bool closing_ = false;  // the world is going away: its removals need no bookkeeping
  friend class NavMeshAgent;
  void join(NavMeshAgent& agent);
  void leave(NavMeshAgent& agent);
  void place(NavMeshAgent& agent);
  std::shared_ptr<const NavMesh> obtainMesh(World& world);
  void follow(NavMeshAgent& agent, Transform& placement, float dt);

  std::vector<Ref<SceneObject>> excluded_;
  MeshLocator locator_;
  std::shared_ptr<const NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  NavMeshOrigin origin_ = NavMeshOrigin::None;
  std::vector<Ref<NavMeshAgent>> agents_;                   // enabled agents, in the order they came
  std::vector<std::pair<NavMeshAgent*, Transform*>> live_;  // this frame's, with their transforms
};

/// Adds the navigation system to a world (once; later calls return the same one).
NavigationSystem& installNavigation(World& world);
/// Registers NavMeshAgent with the reflection registry.
void registerNavigationTypes();

}  // namespace engine
