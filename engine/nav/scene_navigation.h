#pragma once
// A scene's navigation mesh as the bake and check commands and scene loading see it: what it is
// made from, and the mesh stored beside the scene's file.
//
// The mesh is made from the static solid colliders of the scene: enabled, not triggers, on active
// objects with no enabled rigid body on them or above them, and not on (or below) an excluded
// object. Boxes keep their shape; spheres and capsules become the boxes around them. Sizes follow
// the objects' world scale as the physics does. The agents' size is the largest radius and height
// of the scene's NavMeshAgents (0.5 and 2 when it has none).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/nav/nav_bake.h"

namespace engine {

class World;
class SceneObject;
class Collider;

struct SceneNavInput {
  NavGeometry geometry;
  NavBakeSettings settings;
  std::uint64_t inputHash = 0;  ///< navBakeInputHash of the two: what a stored mesh must match
};

/// Calls `visit` with each of the world's static solid colliders, in the order the mesh takes them.
void forEachStaticSolid(const World& world, const std::vector<Ref<SceneObject>>& excluded,
                        const std::function<void(const Collider&)>& visit);

/// What the world's current objects make a mesh of.
SceneNavInput sceneNavInput(const World& world, const std::vector<Ref<SceneObject>>& excluded = {});

/// Bakes the world's current objects (takes 0.1-0.25 s for a street).
Result<NavMesh> bakeSceneNavMesh(const World& world, const std::vector<Ref<SceneObject>>& excluded = {});

/// Where a scene file's mesh is stored: beside it, "NAME.navmesh" for "NAME.json".
std::filesystem::path storedMeshPath(const std::filesystem::path& sceneFile);

enum class StoredMeshState {
  Current,     ///< made from the scene's geometry and settings as they are now
  Missing,     ///< no file
  OutOfDate,   ///< a sound file, made from other geometry or settings
  Unreadable,  ///< damaged, truncated, of another format or version, or not readable
};

struct StoredMeshStatus {
  StoredMeshState state = StoredMeshState::Missing;
  std::string reason;  ///< for all but Current, naming the file
  bool current() const { return state == StoredMeshState::Current; }
};

/// Compares the mesh stored in `meshFile` with the scene input `inputHash` (SceneNavInput).
StoredMeshStatus checkStoredMesh(const std::filesystem::path& meshFile, std::uint64_t inputHash);
inline bool isStoredMeshCurrent(const std::filesystem::path& meshFile, std::uint64_t inputHash) {
  return checkStoredMesh(meshFile, inputHash).current();
}

}  // namespace engine
