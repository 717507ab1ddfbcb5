#pragma once
// Baking a navigation mesh from static geometry.
#include "engine/core/result.h"

#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

/// Voxelises `geometry` and builds the walkable surface for agents of the settings' size, or says
/// why it cannot (settings out of range). Geometry with no walkable surface gives an empty mesh, not
/// an error. Takes time: about 0.1-0.25 s for a 1,400 x 20 street at the default cell size.
Result<NavMesh> bakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings);

}  // namespace engine
