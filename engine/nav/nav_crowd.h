#pragma once
// Agents that walk a navigation mesh together, steering round each other.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

/// An agent of a `NavCrowd`. The zero value is no agent; an id of a removed agent stays dead
/// even when its slot is reused.
struct NavAgentId {
  std::uint32_t slot = 0;  // index + 1
  std::uint32_t generation = 0;
  explicit operator bool() const { return slot != 0; }
  bool operator==(const NavAgentId&) const = default;
};

struct NavAgentParams {
  /// Footprint radius, world units. [> 0] Clamped to the crowd's `maxAgentRadius`.
  float radius = 0.5f;
  /// Height, world units. [> 0]
  float height = 2.0f;
  /// Top speed, units per second. [>= 0]
  float speed = 3.5f;
  /// Largest change of velocity, units per second squared. [>= 0]
  float acceleration = 8.0f;
  /// The agent halts once its path to the destination is this short, world units. [>= 0]
  float stoppingDistance = 0.0f;
  bool operator==(const NavAgentParams&) const = default;
};

/// When a new destination costs a new path search. A search goes through a queue that serves a
/// few agents per update, so agents that all ask for a path often starve it; small moves of a
/// destination are instead followed by stretching the agent's current path.
struct NavRetargetPolicy {
  /// A destination that has drifted this far (world units) from where the agent's path was last
  /// planned to, or `replanFraction` of the agent's distance to it if that is more, is re-planned.
  float replanDistance = 2.0f;
  float replanFraction = 0.25f;
  /// An agent with a path that has not moved half a unit for this long (seconds) is re-planned;
  /// the wait doubles each time that does not help, up to 16 s.
  float stuckTime = 1.5f;
};

/// Counters for tuning and for tests.
struct NavCrowdStats {
  std::uint64_t pathSearches = 0;   ///< destinations given to the path queue
  std::uint64_t adjustments = 0;    ///< destinations followed by stretching the current path
  std::uint64_t queuedUpdates = 0;  ///< destinations swapped in before the search started
  std::uint64_t deferred = 0;       ///< destinations held back while a search was running
  std::uint64_t stuckReplans = 0;   ///< searches started because an agent made no progress
};

/// A crowd of agents on one mesh. Positions are on the mesh, velocities in units per second;
/// nothing moves but in `update`. Reads of an unknown id give zero, false or none. The crowd
/// shares the mesh, which lives at least as long as the crowd.
class NavCrowd {
 public:
  /// `capacity` agents fit before the crowd grows (growing re-plans every agent's path once).
  /// `maxAgentRadius` bounds the agents' radii (0: twice the mesh's agent radius, at least 0.5).
  explicit NavCrowd(std::shared_ptr<const NavMesh> mesh, int capacity = 64, float maxAgentRadius = 0,
                    NavRetargetPolicy policy = {});
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  /// Adds an agent at the point of the mesh nearest to `position`, standing still with no
  /// destination. On an empty mesh the agent stays where it is put and never moves.
  NavAgentId add(Vec3 position, const NavAgentParams& params);
  void remove(NavAgentId id);
  bool contains(NavAgentId id) const;
  int size() const;

  void setParams(NavAgentId id, const NavAgentParams& params);
  NavAgentParams params(NavAgentId id) const;

  /// Sends the agent to the point of the mesh nearest to `target`. False for an unknown agent
  /// or an empty mesh.
  bool setDestination(NavAgentId id, Vec3 target);
  /// The agent stops where it is and forgets its destination.
  void clearDestination(NavAgentId id);
  /// The point on the mesh the agent is going to, none when it has no destination.
  std::optional<Vec3> destination(NavAgentId id) const;

  /// A stopped agent halts at once and keeps its destination (which may still change);
  /// resuming lets it walk on.
  void setStopped(NavAgentId id, bool stopped);
  bool isStopped(NavAgentId id) const;

  Vec3 position(NavAgentId id) const;
  Vec3 velocity(NavAgentId id) const;
  /// Moves the agent to the point of the mesh nearest to `position`; its destination is kept and
  /// planned afresh.
  void warp(NavAgentId id, Vec3 position);
  /// True while the agent stands on the mesh (false only on an empty mesh).
  bool isOnMesh(NavAgentId id) const;
  /// True while its path search is queued or running.
  bool pathPending(NavAgentId id) const;
  /// Length along its path to its destination when the end is in sight (a few corners ahead),
  /// infinity otherwise or without a destination.
  float remainingDistance(NavAgentId id) const;

  /// Steers and moves every agent by `dt` seconds of game time; nothing happens for dt <= 0.
  void update(float dt);

  const NavCrowdStats& stats() const;
  const NavMesh& mesh() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
