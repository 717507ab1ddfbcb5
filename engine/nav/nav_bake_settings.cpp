/*
 * Checks that bake settings are in range and reduces them to hashes that identify a bake's input.
 * `navBakeInputHash` mixes the bake revision, the geometry's hash and the settings' hash, so a
 * change in any of them marks a stored mesh as out of date.
 */
#include "engine/nav/nav_bake_settings.h"

#include <cmath>

#include "engine/nav/internal/fnv.h"

namespace engine {

namespace {
// Bumped whenever the bake itself changes what it makes of the same input, so that meshes
// stored by an older bake read as out of date.
constexpr std::uint32_t kBakeRevision = 1;

bool finite(float v) {
  return std::isfinite(v);
}
}  // namespace

std::string NavBakeSettings::validate() const {
  // The finite test is needed beside the range test: NaN compares false with everything, so
  // `cellSize <= 0` alone would let it through.
  if (!finite(cellSize) || cellSize <= 0) return "cellSize must be > 0";
  if (!finite(cellHeight) || cellHeight <= 0) return "cellHeight must be > 0";
  if (!finite(agentRadius) || agentRadius < 0) return "agentRadius must be >= 0";
  if (!finite(agentHeight) || agentHeight <= 0) return "agentHeight must be > 0";
  if (!finite(agentMaxClimb) || agentMaxClimb < 0) return "agentMaxClimb must be >= 0";
  if (!finite(agentMaxSlope) || agentMaxSlope < 0 || agentMaxSlope >= 90)
    return "agentMaxSlope must be in [0, 90)";
  if (minRegionSize < 0) return "minRegionSize must be >= 0";
  if (mergeRegionSize < 0) return "mergeRegionSize must be >= 0";
  if (!finite(maxEdgeLength) || maxEdgeLength < 0) return "maxEdgeLength must be >= 0";
  if (!finite(maxEdgeError) || maxEdgeError < 0) return "maxEdgeError must be >= 0";
  // Zero turns sampling off and is accepted, while 0.5 is refused.
  if (!finite(detailSampleDistance) || detailSampleDistance < 0 ||
      (detailSampleDistance > 0 && detailSampleDistance < 0.9f))
    return "detailSampleDistance must be 0 or >= 0.9";
  if (!finite(detailSampleMaxError) || detailSampleMaxError < 0) return "detailSampleMaxError must be >= 0";
  if (tileSize != 0 && (tileSize < 16 || tileSize > 4096)) return "tileSize must be 0 or in [16, 4096]";
  return {};
}

std::uint64_t NavBakeSettings::hash() const {
  nav_internal::Fnv1a h;
  // Every setting has to be in one of these two lists, or changing it would leave the hash as it
  // was. The order counts as well: moving a field changes the hashes of unchanged settings.
  for (float v : {cellSize, cellHeight, agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, maxEdgeLength,
                  maxEdgeError, detailSampleDistance, detailSampleMaxError})
    h.value(v);
  for (int v : {minRegionSize, mergeRegionSize, tileSize}) h.value(v);
  return h.digest();
}

std::uint64_t navBakeInputHash(std::uint64_t geometryHash, const NavBakeSettings& settings) {
  nav_internal::Fnv1a h;
  h.value(kBakeRevision);
  h.value(geometryHash);
  h.value(settings.hash());
  return h.digest();
}

}  // namespace engine
