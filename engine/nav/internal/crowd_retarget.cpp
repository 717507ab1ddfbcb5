// How a crowd follows destinations that change five times a second without starving its path
// queue: Detour serves only a few searches per update, and a new request drops the agent's
// place in the queue. So a destination that moved a little stretches the current path, one in
// the middle of a search waits for it, and only a far move (or a stuck agent) searches anew.
#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/internal/crowd_impl.h"

namespace engine {

using nav_internal::AgentSlot;

namespace {

// A stretched path must end this close (world units, on the ground plane) to the destination.
constexpr float kAdjustTolerance = 0.05f;
// An agent this close to its destination has arrived, whatever its stopping distance.
constexpr float kArrival = 0.05f;
// Margin before an arrived agent walks again, so that it does not flicker at the threshold.
constexpr float kArrivalHysteresis = 0.05f;
constexpr float kMaxStuckLimit = 16.0f;
// Getting nearer by less than this does not count as progress towards the destination.
constexpr float kProgress = 0.01f;
// How long an agent within its radius of the destination may fail to get nearer before it stops.
constexpr float kSettleTime = 0.5f;

float remainingAlongCorners(const dtCrowdAgent& ag) {
  float length = 0;
  const float* from = ag.npos;
  for (int i = 0; i < ag.ncorners; ++i) {
    length += dtVdist2D(from, &ag.cornerVerts[i * 3]);
    from = &ag.cornerVerts[i * 3];
  }
  if (ag.ncorners == 0) return dtVdist2D(ag.npos, ag.targetPos);
  return (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) ? length
                                                                 : std::numeric_limits<float>::infinity();
}

}  // namespace

void NavCrowd::Impl::requestPath(AgentSlot& s, dtCrowdAgent* ag) {
  crowd->requestMoveTarget(s.crowdIndex, s.destinationRef, s.destination);
  dtVcopy(s.plannedTo, s.destination);
  s.pending = false;
  s.stuckTimer = 0;
  dtVcopy(s.stuckOrigin, ag->npos);
  ++stats.pathSearches;
}

bool NavCrowd::Impl::adjustPath(AgentSlot& s, dtCrowdAgent* ag) {
  if (ag->corridor.getPathCount() == 0) return false;
  if (!ag->corridor.moveTargetPosition(s.destination, data->query.get(), &data->filter)) return false;
  // Walking the surface from the old end stops at walls: short of the destination means the
  // stretch went round nothing and a real search is needed.
  const float* end = ag->corridor.getTarget();
  if (dtVdist2D(end, s.destination) > kAdjustTolerance) return false;
  ag->targetRef = ag->corridor.getLastPoly();
  dtVset(ag->targetPos, end[0], s.destination[1], end[2]);
  ++stats.adjustments;
  return true;
}

void NavCrowd::Impl::applyDestination(AgentSlot& s) {
  dtCrowdAgent* ag = agent(s);
  if (!ag) return;
  s.closest = std::numeric_limits<float>::infinity();
  s.closestFor = 0;
  switch (ag->targetState) {
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
      // Not searching yet: the search will start from the new destination.
      ag->targetRef = s.destinationRef;
      dtVcopy(ag->targetPos, s.destination);
      dtVcopy(s.plannedTo, s.destination);
      s.pending = false;
      ++stats.queuedUpdates;
      return;
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      // Asking again would throw the running search away; take the destination up when it ends.
      if (!s.pending) ++stats.deferred;
      s.pending = true;
      return;
    case DT_CROWDAGENT_TARGET_VALID: {
      float drift = dtVdist(s.destination, s.plannedTo);
      float far = std::max(policy.replanDistance, policy.replanFraction * dtVdist(ag->npos, s.destination));
      s.pending = false;
      if (drift <= far && !ag->partial && adjustPath(s, ag)) return;
      requestPath(s, ag);
      return;
    }
    default:  // no target, failed, or steered by velocity
      requestPath(s, ag);
      return;
  }
}

void NavCrowd::Impl::applyParams(AgentSlot& s, dtCrowdAgent* ag) {
  dtCrowdAgentParams p = detourParams(s);
  crowd->updateAgentParameters(s.crowdIndex, &p);
  bool halt = p.maxSpeed == 0.0f;
  // Halting is immediate, not a slow-down by the acceleration.
  if (halt && !s.halted) {
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
  }
  s.halted = halt;
}

void NavCrowd::Impl::updateArrival(AgentSlot& s, dtCrowdAgent* ag, bool valid, float dt) {
  if (s.remaining < s.closest - kProgress) {
    s.closest = s.remaining;
    s.closestFor = 0;
  } else {
    s.closestFor += dt;
  }
  bool arrived = s.arrived;
  if (!valid) {
    arrived = false;
  } else if (!s.arrived) {
    float threshold = std::max(s.params.stoppingDistance, kArrival);
    // Walls and other agents can keep an agent from the very point (a destination on the edge
    // of the mesh, a crowd round its prey): within its own radius and no nearer for a while, it
    // is as close as it gets.
    bool closeAsItGets = s.remaining <= std::max(threshold, s.params.radius) && s.closestFor >= kSettleTime;
    if (s.remaining <= threshold || closeAsItGets) {
      arrived = true;
      s.arrivedAt = std::max(s.remaining, threshold);
    }
  } else if (s.remaining > s.arrivedAt + kArrivalHysteresis) {
    arrived = false;
    s.closest = s.remaining;
    s.closestFor = 0;
  }
  if (arrived != s.arrived) {
    s.arrived = arrived;
    applyParams(s, ag);
  }
}

void NavCrowd::Impl::afterUpdate(float dt) {
  for (AgentSlot& s : slots) {
    dtCrowdAgent* ag = s.live ? agent(s) : nullptr;
    if (!ag) continue;
    if (!s.hasDestination) {
      s.remaining = std::numeric_limits<float>::infinity();
      continue;
    }
    if (s.pending && ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) applyDestination(s);

    bool valid = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    s.remaining = valid ? remainingAlongCorners(*ag) : std::numeric_limits<float>::infinity();
    updateArrival(s, ag, valid, dt);

    // An agent that should be walking but has not got anywhere for a while searches again,
    // less and less often while that does not help (a crowd pressing round its prey). So does
    // one whose search failed or whose destination Detour dropped.
    bool lost =
        ag->targetState == DT_CROWDAGENT_TARGET_FAILED || ag->targetState == DT_CROWDAGENT_TARGET_NONE;
    if (!lost && (!valid || s.stopped || s.arrived || s.params.speed <= 0)) {
      s.stuckTimer = 0;
      dtVcopy(s.stuckOrigin, ag->npos);
      continue;
    }
    if (s.stuckLimit <= 0) s.stuckLimit = policy.stuckTime;
    if (!lost && dtVdist2D(ag->npos, s.stuckOrigin) > 0.5f) {
      dtVcopy(s.stuckOrigin, ag->npos);
      s.stuckTimer = 0;
      s.stuckLimit = policy.stuckTime;
      continue;
    }
    s.stuckTimer += dt;
    if (s.stuckTimer > s.stuckLimit) {
      requestPath(s, ag);
      s.stuckLimit = std::min(s.stuckLimit * 2, kMaxStuckLimit);
      ++stats.stuckReplans;
    }
  }
}

}  // namespace engine
