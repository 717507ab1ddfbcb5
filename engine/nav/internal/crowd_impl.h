#pragma once
// The inside of NavCrowd: Detour's crowd, our slots over its agents and the retarget policy.
#include <DetourCrowd.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/nav/internal/nav_mesh_data.h"
#include "engine/nav/nav_crowd.h"

namespace engine {

namespace nav_internal {
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

/// One agent as the game knows it; `crowdIndex` is its place in Detour's crowd.
struct AgentSlot {
  std::uint32_t generation = 1;
  bool live = false;
  int crowdIndex = -1;  // -1 on an empty mesh
  NavAgentParams params;
  float position[3] = {0, 0, 0};  // only used without a mesh
  bool stopped = false;
  bool arrived = false;
  bool halted = false;  // Detour was last given a top speed of 0
  // Level of detail: an agent far from its destination steers without avoiding the others and
  // straightens its path on one update in a few (see NavCrowd::update).
  bool far = false;
  bool straighten = true;

  bool hasDestination = false;
  dtPolyRef destinationRef = 0;
  float destination[3] = {0, 0, 0};
  bool pending = false;            // destination held back until the running search ends
  float plannedTo[3] = {0, 0, 0};  // destination of the last full search

  float stuckOrigin[3] = {0, 0, 0};
  float stuckTimer = 0;
  float stuckLimit = 0;
  float remaining = std::numeric_limits<float>::infinity();
  float closest = std::numeric_limits<float>::infinity();  // least `remaining` since the destination changed
  float closestFor = 0;                                    // seconds since `closest` last improved
  float arrivedAt = 0;                                     // `remaining` when it arrived
};
}  // namespace nav_internal

struct NavCrowd::Impl {
  std::shared_ptr<const NavMesh> mesh;
  nav_internal::NavMeshData* data = nullptr;
  std::unique_ptr<dtCrowd, nav_internal::CrowdDeleter> crowd;  // null on an empty mesh
  int capacity = 0;
  float maxAgentRadius = 0.5f;
  NavRetargetPolicy policy;
  NavCrowdStats stats;
  std::vector<nav_internal::AgentSlot> slots;
  std::vector<std::uint32_t> freeSlots;
  int count = 0;
  std::uint64_t updates = 0;

  nav_internal::AgentSlot* find(NavAgentId id);
  const nav_internal::AgentSlot* find(NavAgentId id) const;
  dtCrowdAgent* agent(const nav_internal::AgentSlot& s) const;
  dtCrowdAgentParams detourParams(const nav_internal::AgentSlot& s) const;

  /// Makes Detour's crowd with room for `newCapacity` and moves every agent into it.
  bool rebuild(int newCapacity);
  /// Puts a live slot into Detour's crowd at `pos` (already on the mesh); false when it is full.
  bool join(nav_internal::AgentSlot& s, const float* pos);

  // The retarget policy (crowd_retarget.cpp).
  void applyDestination(nav_internal::AgentSlot& s);
  void requestPath(nav_internal::AgentSlot& s, dtCrowdAgent* ag);
  bool adjustPath(nav_internal::AgentSlot& s, dtCrowdAgent* ag);
  /// After each update: held-back destinations, arrival, stuck agents, top speeds.
  void afterUpdate(float dt);
  /// Halts an agent at its destination, or as near as walls and other agents let it get.
  void updateArrival(nav_internal::AgentSlot& s, dtCrowdAgent* ag, bool valid, float dt);
  /// Sorts the agents into near and far from their destinations for this update.
  void chooseDetail();
  /// Gives Detour the slot's parameters, with a top speed of 0 while stopped or arrived.
  void applyParams(nav_internal::AgentSlot& s, dtCrowdAgent* ag);
};

}  // namespace engine
