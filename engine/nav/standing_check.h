#pragma once
// Where a body may stand in a scene being checked: clear of the static solid colliders (what the
// navigation mesh is made from) and on the navigation mesh, where the crowd would leave it. A body
// put down anywhere else appears inside the scenery and is pushed to the nearest free point of the
// mesh on its first frame.
//
// The scene checker adds one to the world it checks a scene in; the components' own checks find it
// with `world().system<StandingCheck>()` and test nothing when there is none (templates, scenes being
// loaded to play). Everything is worked out on the first question, once every object of the scene
// exists.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/scene_navigation.h"

namespace engine {

class Collider;

class StandingCheck : public WorldSystem {
 public:
  /// The objects left out of the mesh (and out of the test), asked for on the first question.
  using Excluded = std::function<std::vector<Ref<SceneObject>>()>;
  /// The mesh stored for the scene's input, if there is a current one; otherwise the check bakes.
  using StoredMesh = std::function<std::optional<NavMesh>(const SceneNavInput&)>;

  /// How far (across the ground) from the mesh a body may stand and still count as on it: the
  /// mesh's edge is voxel-rounded.
  static constexpr float kOffMeshTolerance = 0.25f;

  StandingCheck(const World& world, Excluded excluded, StoredMesh stored);

  /// Empty when a body of `radius` (the scene's agent radius when 0 or less) may stand with its feet
  /// at `feet`, else why not, naming the collider it stands in or where the mesh is. Colliders on
  /// `self` and below it are the body's own and do not count. In a scene with nothing to walk on
  /// (an empty mesh) only the colliders are asked.
  std::string whyNot(Vec3 feet, const SceneObject* self = nullptr, float radius = 0) const;

 private:
  struct Solid {
    const Collider* collider;
    std::string path;
  };
  void prepare() const;

  const World& world_;
  Excluded excluded_;
  StoredMesh stored_;
  mutable bool prepared_ = false;
  mutable std::vector<Solid> solids_;
  mutable std::optional<NavMesh> mesh_;
  mutable NavBakeSettings settings_;
};

}  // namespace engine
