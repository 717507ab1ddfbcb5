#include "engine/nav/nav_crowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/internal/crowd_impl.h"

namespace engine {

using nav_internal::AgentSlot;

namespace {
// Detour caps each crowd's agents; far beyond any scene of the game.
constexpr int kMaxCapacity = 1 << 14;

// Neighbours that an agent steers round are looked for within this many of its radii (Detour's
// avoidance and separation heed the six nearest, all within a few radii in a crowd).
constexpr float kNeighbourRange = 8.0f;
// Level of detail. Agents farther than this (straight line, world units) from their destination
// steer cheaply: no obstacle avoidance, neighbours looked for within kFarNeighbourRange radii,
// their path straightened on one update in kFarStraightenEvery (staggered by agent).
constexpr float kFarDistance = 10.0f;
constexpr float kFarNeighbourRange = 6.0f;
constexpr std::uint64_t kFarStraightenEvery = 4;

Vec3 toVec(const float* p) {
  return {p[0], p[1], p[2]};
}
}  // namespace

AgentSlot* NavCrowd::Impl::find(NavAgentId id) {
  if (id.slot == 0 || id.slot > slots.size()) return nullptr;
  AgentSlot& s = slots[id.slot - 1];
  return s.live && s.generation == id.generation ? &s : nullptr;
}

const AgentSlot* NavCrowd::Impl::find(NavAgentId id) const {
  return const_cast<Impl*>(this)->find(id);
}

dtCrowdAgent* NavCrowd::Impl::agent(const AgentSlot& s) const {
  return crowd && s.crowdIndex >= 0 ? crowd->getEditableAgent(s.crowdIndex) : nullptr;
}

dtCrowdAgentParams NavCrowd::Impl::detourParams(const AgentSlot& s) const {
  dtCrowdAgentParams p{};
  p.radius = std::clamp(s.params.radius, 0.05f, maxAgentRadius);
  p.height = std::max(s.params.height, 0.1f);
  p.maxAcceleration = std::max(s.params.acceleration, 0.0f);
  p.maxSpeed = s.stopped || s.arrived ? 0.0f : std::max(s.params.speed, 0.0f);
  p.collisionQueryRange = p.radius * kNeighbourRange;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // A halted agent (stopped, or arrived: a crowd round its prey) moves at no speed whatever its
  // neighbours do; sampling velocities round them would find only that.
  if (s.stopped || s.arrived) p.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
  if (s.far) {
    // Far from where it goes, an agent only keeps apart from its nearest neighbours.
    p.collisionQueryRange = p.radius * kFarNeighbourRange;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION;
    if (s.straighten) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
  }
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

void NavCrowd::Impl::chooseDetail() {
  ++updates;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    AgentSlot& s = slots[i];
    dtCrowdAgent* ag = s.live ? agent(s) : nullptr;
    if (!ag) continue;
    bool far = s.hasDestination && dtVdist2DSqr(ag->npos, s.destination) > kFarDistance * kFarDistance;
    bool straighten = !far || (updates + i) % kFarStraightenEvery == 0;
    if (far == s.far && straighten == s.straighten) continue;
    s.far = far;
    s.straighten = straighten;
    applyParams(s, ag);
  }
}

bool NavCrowd::Impl::join(AgentSlot& s, const float* pos) {
  dtCrowdAgentParams p = detourParams(s);
  s.crowdIndex = crowd->addAgent(pos, &p);
  return s.crowdIndex >= 0;
}

bool NavCrowd::Impl::rebuild(int newCapacity) {
  std::unique_ptr<dtCrowd, nav_internal::CrowdDeleter> fresh(dtAllocCrowd());
  if (!fresh || !fresh->init(newCapacity, maxAgentRadius, data->mesh.get())) return false;
  // Moderate sampling: good enough steering for shambling crowds at a fraction of the default cost.
  dtObstacleAvoidanceParams avoid = *fresh->getObstacleAvoidanceParams(0);
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  fresh->setObstacleAvoidanceParams(0, &avoid);
  fresh->getEditableFilter(0)->setIncludeFlags(nav_internal::kWalkableFlag);

  // Carry the agents over in slot order; their paths are planned afresh in the new crowd.
  std::unique_ptr<dtCrowd, nav_internal::CrowdDeleter> old = std::move(crowd);
  crowd = std::move(fresh);
  capacity = newCapacity;
  for (AgentSlot& s : slots) {
    if (!s.live || !old || s.crowdIndex < 0) continue;
    const dtCrowdAgent* before = old->getAgent(s.crowdIndex);
    float pos[3], vel[3];
    dtVcopy(pos, before->npos);
    dtVcopy(vel, before->vel);
    if (!join(s, pos)) return false;
    dtVcopy(agent(s)->vel, vel);
    if (s.hasDestination) requestPath(s, agent(s));
  }
  return true;
}

NavCrowd::NavCrowd(std::shared_ptr<const NavMesh> mesh, int capacity, float maxAgentRadius,
                   NavRetargetPolicy policy)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.mesh = std::move(mesh);
  m.data = &m.mesh->data();
  m.policy = policy;
  m.maxAgentRadius =
      maxAgentRadius > 0 ? maxAgentRadius : std::max(0.5f, 2.0f * m.data->settings.agentRadius);
  if (m.data->mesh) m.rebuild(std::clamp(capacity, 1, kMaxCapacity));
}

NavCrowd::~NavCrowd() = default;

NavAgentId NavCrowd::add(Vec3 position, const NavAgentParams& params) {
  Impl& m = *impl_;
  std::uint32_t index;
  if (!m.freeSlots.empty()) {
    index = m.freeSlots.back();
    m.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(m.slots.size());
    m.slots.emplace_back();
  }
  AgentSlot& s = m.slots[index];
  std::uint32_t generation = s.generation;
  s = AgentSlot{};
  s.generation = generation;
  s.live = true;
  s.params = params;
  float pos[3] = {position.x, position.y, position.z}, onMesh[3];
  dtVcopy(s.position, pos);
  dtPolyRef ref = 0;
  if (m.crowd && m.data->nearestAnywhere(pos, &ref, onMesh)) {
    if (m.count >= m.capacity && m.capacity < kMaxCapacity) m.rebuild(std::min(m.capacity * 2, kMaxCapacity));
    if (!m.join(s, onMesh)) s.crowdIndex = -1;  // the crowd is at its limit: the agent stands still
    dtVcopy(s.position, onMesh);
  }
  ++m.count;
  return {index + 1, s.generation};
}

void NavCrowd::remove(NavAgentId id) {
  Impl& m = *impl_;
  AgentSlot* s = m.find(id);
  if (!s) return;
  if (m.crowd && s->crowdIndex >= 0) m.crowd->removeAgent(s->crowdIndex);
  s->live = false;
  ++s->generation;
  m.freeSlots.push_back(id.slot - 1);
  --m.count;
}

bool NavCrowd::contains(NavAgentId id) const {
  return impl_->find(id) != nullptr;
}
int NavCrowd::size() const {
  return impl_->count;
}

void NavCrowd::setParams(NavAgentId id, const NavAgentParams& params) {
  AgentSlot* s = impl_->find(id);
  if (!s) return;
  s->params = params;
  if (dtCrowdAgent* ag = impl_->agent(*s)) impl_->applyParams(*s, ag);
}

NavAgentParams NavCrowd::params(NavAgentId id) const {
  const AgentSlot* s = impl_->find(id);
  return s ? s->params : NavAgentParams{};
}

bool NavCrowd::setDestination(NavAgentId id, Vec3 target) {
  Impl& m = *impl_;
  AgentSlot* s = m.find(id);
  if (!s || !m.agent(*s)) return false;
  float want[3] = {target.x, target.y, target.z}, onMesh[3];
  dtPolyRef ref = 0;
  if (!m.data->nearestAnywhere(want, &ref, onMesh)) return false;
  // The same point again changes nothing (enemies renew their destination while standing still),
  // unless the last search for it failed.
  const dtCrowdAgent* ag = m.agent(*s);
  bool lost = ag->targetState == DT_CROWDAGENT_TARGET_FAILED || ag->targetState == DT_CROWDAGENT_TARGET_NONE;
  if (!lost && s->hasDestination && ref == s->destinationRef && dtVdistSqr(onMesh, s->destination) < 1e-8f)
    return true;
  s->hasDestination = true;
  s->destinationRef = ref;
  dtVcopy(s->destination, onMesh);
  m.applyDestination(*s);
  return true;
}

void NavCrowd::clearDestination(NavAgentId id) {
  AgentSlot* s = impl_->find(id);
  if (!s) return;
  s->hasDestination = false;
  s->pending = false;
  s->remaining = std::numeric_limits<float>::infinity();
  if (dtCrowdAgent* ag = impl_->agent(*s)) {
    impl_->crowd->resetMoveTarget(s->crowdIndex);
    dtVset(ag->vel, 0, 0, 0);
  }
}

std::optional<Vec3> NavCrowd::destination(NavAgentId id) const {
  const AgentSlot* s = impl_->find(id);
  if (!s || !s->hasDestination) return std::nullopt;
  return toVec(s->destination);
}

void NavCrowd::setStopped(NavAgentId id, bool stopped) {
  AgentSlot* s = impl_->find(id);
  if (!s) return;
  s->stopped = stopped;
  if (dtCrowdAgent* ag = impl_->agent(*s)) impl_->applyParams(*s, ag);
}

bool NavCrowd::isStopped(NavAgentId id) const {
  const AgentSlot* s = impl_->find(id);
  return s && s->stopped;
}

Vec3 NavCrowd::position(NavAgentId id) const {
  const AgentSlot* s = impl_->find(id);
  if (!s) return {};
  const dtCrowdAgent* ag = impl_->agent(*s);
  return toVec(ag ? ag->npos : s->position);
}

Vec3 NavCrowd::velocity(NavAgentId id) const {
  const AgentSlot* s = impl_->find(id);
  const dtCrowdAgent* ag = s ? impl_->agent(*s) : nullptr;
  return ag ? toVec(ag->vel) : Vec3{};
}

void NavCrowd::warp(NavAgentId id, Vec3 position) {
  Impl& m = *impl_;
  AgentSlot* s = m.find(id);
  if (!s) return;
  float pos[3] = {position.x, position.y, position.z}, onMesh[3];
  dtPolyRef ref = 0;
  dtCrowdAgent* ag = m.agent(*s);
  if (!ag || !m.data->nearestAnywhere(pos, &ref, onMesh)) {
    dtVcopy(s->position, pos);
    return;
  }
  // Re-joining gives the agent a fresh corridor at the new place.
  m.crowd->removeAgent(s->crowdIndex);
  if (!m.join(*s, onMesh)) {
    s->crowdIndex = -1;
    return;
  }
  dtVcopy(s->position, onMesh);
  s->pending = false;
  if (s->hasDestination) m.requestPath(*s, m.agent(*s));
}

bool NavCrowd::isOnMesh(NavAgentId id) const {
  const AgentSlot* s = impl_->find(id);
  const dtCrowdAgent* ag = s ? impl_->agent(*s) : nullptr;
  return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavCrowd::pathPending(NavAgentId id) const {
  const AgentSlot* s = impl_->find(id);
  const dtCrowdAgent* ag = s ? impl_->agent(*s) : nullptr;
  if (!ag) return false;
  return s->pending || ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavCrowd::remainingDistance(NavAgentId id) const {
  const AgentSlot* s = impl_->find(id);
  return s && s->hasDestination ? s->remaining : std::numeric_limits<float>::infinity();
}

void NavCrowd::update(float dt) {
  Impl& m = *impl_;
  if (!(dt > 0) || !m.crowd) return;
  // Long frames are cut into steps the steering stays stable over.
  constexpr float kMaxStep = 0.1f;
  constexpr float kMaxSteps = 20;
  int steps = static_cast<int>(std::min(kMaxSteps, std::ceil(dt / kMaxStep)));
  float step = dt / static_cast<float>(steps);
  m.chooseDetail();
  for (int i = 0; i < steps; ++i) m.crowd->update(step, nullptr);
  m.afterUpdate(dt);
}

const NavCrowdStats& NavCrowd::stats() const {
  return impl_->stats;
}
const NavMesh& NavCrowd::mesh() const {
  return *impl_->mesh;
}

}  // namespace engine
