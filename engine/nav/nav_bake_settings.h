#pragma once
// How a navigation mesh is voxelised and simplified.
#include <cstdint>
#include <string>

namespace engine {

/// Bake parameters. Lengths are world units. The defaults suit streets of agents about a unit wide:
/// a 1,400 x 20 street with a few dozen obstacles bakes in a few hundred milliseconds; halving
/// `cellSize` costs about four times as much.
struct NavBakeSettings {
  /// Horizontal voxel size. [> 0] Walls and obstacle outlines are accurate to about one cell.
  float cellSize = 0.3f;
  /// Vertical voxel size. [> 0] Step heights and clearances are rounded to it.
  float cellHeight = 0.2f;
  /// Radius of the widest agent: the walkable area keeps this far from walls. [>= 0]
  float agentRadius = 0.5f;
  /// Height of the tallest agent: the clearance a surface needs to be walkable. [> 0]
  float agentHeight = 2.0f;
  /// Highest ledge an agent steps up or down. [>= 0]
  float agentMaxClimb = 0.4f;
  /// Steepest walkable slope, degrees. [0, 90)
  float agentMaxSlope = 45.0f;
  /// Walkable islands smaller than this many cells on a side are dropped. [>= 0] The default
  /// (6 units at the default cell size) drops the tops of cars and crates, where an agent put
  /// down near one would otherwise be stranded.
  int minRegionSize = 20;
  /// Regions smaller than this many cells on a side are merged into larger neighbours. [>= 0]
  int mergeRegionSize = 20;
  /// Longest polygon edge along the mesh border; 0 for no limit. [>= 0]
  float maxEdgeLength = 12.0f;
  /// How far a simplified border may stray from the voxel outline, in cells. [>= 0]
  float maxEdgeError = 1.3f;
  /// Spacing of the height samples of the detail mesh, in cells; 0 for none. [0 or >= 0.9]
  float detailSampleDistance = 6.0f;
  /// How far the detail mesh may stray from the voxel surface, in cell heights. [>= 0]
  float detailSampleMaxError = 1.0f;
  /// Cells on a side of one tile; 0 bakes one tile for the whole scene unless its grid is wider
  /// than `kMaxSoloCells`, then tiles of `kAutoTileCells`. [0 or 16..4096]
  int tileSize = 0;

  static constexpr int kMaxSoloCells = 16384;
  static constexpr int kAutoTileCells = 256;

  /// Empty when every value is in its range, else the first field out of range and why.
  std::string validate() const;
  /// Identity of the settings, for telling whether a stored mesh was baked with them.
  std::uint64_t hash() const;
};

/// Identity of a bake's input: the geometry's hash combined with the settings'.
std::uint64_t navBakeInputHash(std::uint64_t geometryHash, const NavBakeSettings& settings);

}  // namespace engine
