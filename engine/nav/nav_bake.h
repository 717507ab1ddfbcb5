#pragma once
// Baking a navigation mesh from static geometry.
#include <optional>
#include <string>

#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

struct NavBakeResult {
  std::optional<NavMesh> mesh;  ///< set when the bake succeeded (possibly empty: nothing walkable)
  std::string error;            ///< why not, otherwise
};

/// Voxelises `geometry` and builds the walkable surface for agents of the settings' size.
/// Geometry with no walkable surface gives an empty mesh, not an error. Takes time: about
/// 0.1-0.25 s for a 1,400 x 20 street at the default cell size.
NavBakeResult bakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings);

}  // namespace engine
