#include "engine/nav/navigation_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/scene_navigation.h"

namespace engine {

namespace {

// An object moved by something else this far from where navigation put it has been put
// somewhere new (a spawn, a teleport); less is physics or rounding, which the agent overrides.
constexpr float kTeleportDistance = 0.5f;
// Slower than this (units per second) an agent keeps its heading.
constexpr float kTurnSpeed = 0.05f;

float horizontalDistance(Vec3 a, Vec3 b) {
  return portable::hypot(a.x - b.x, a.z - b.z);
}

void warn(World& world, const std::string& line) {
  if (App* app = world.app()) app->warn("navigation: " + line);
}

}  // namespace

NavigationSystem::NavigationSystem() = default;
NavigationSystem::~NavigationSystem() = default;

std::shared_ptr<const NavMesh> NavigationSystem::obtainMesh(World& world) {
  SceneNavInput in = sceneNavInput(world, excluded_);
  const std::string& scene = world.activeScene().name;
  if (std::optional<std::filesystem::path> stored = locator_ ? locator_(world.activeScene()) : std::nullopt) {
    std::error_code ec;
    if (std::filesystem::exists(*stored, ec)) {
      auto r = loadNavMesh(*stored, in.inputHash);
      if (r) {
        origin_ = NavMeshOrigin::Stored;
        world.trace("navmesh stored " + scene);
        return std::make_shared<const NavMesh>(std::move(*r));
      }
      warn(world, r.error() + "; baking the scene instead");
    }
  }
  origin_ = NavMeshOrigin::Baked;
  auto r = bakeNavMesh(in.geometry, in.settings);
  if (!r) {
    warn(world, "scene \"" + scene + "\" could not be baked: " + r.error());
    return std::make_shared<const NavMesh>();
  }
  world.trace("navmesh baked " + scene + " (" + std::to_string(r->polygonCount()) + " polygons)");
  return std::make_shared<const NavMesh>(std::move(*r));
}

void NavigationSystem::prepare(World& world) {
  crowd_.reset();
  mesh_ = obtainMesh(world);
  int expected = static_cast<int>(agents_.size());
  // Leaves room for agents spawned later: 10 known agents give 64 places, 50 give 100.
  crowd_ = std::make_unique<NavCrowd>(mesh_, std::max(64, 2 * expected));
  for (const auto& ref : agents_)
    if (NavMeshAgent* a = ref.get()) place(*a);
}

void NavigationSystem::place(NavMeshAgent& agent) {
  // Kept for afterUpdate, which compares it with the agent's current parameters.
  agent.applied_ = agent.params();
  agent.id_ = crowd_->add(agent.transform().position(), agent.applied_);
  crowd_->setStopped(agent.id_, agent.stopped_);
  // Read back from the crowd, whose position is the one that counts. An object whose agent is off
  // the mesh is left where it stands.
  agent.placed_ = crowd_->position(agent.id_);
  if (crowd_->isOnMesh(agent.id_)) agent.transform().setPosition(agent.placed_);
}

void NavigationSystem::join(NavMeshAgent& agent) {
  // Joining twice lists the agent once, and an agent the crowd already holds is not added again.
  if (std::find(agents_.begin(), agents_.end(), Ref<NavMeshAgent>(&agent)) == agents_.end())
    agents_.push_back(&agent);
  if (crowd_ && !crowd_->contains(agent.id_)) place(agent);
}

void NavigationSystem::leave(NavMeshAgent& agent) {
  std::erase(agents_, Ref<NavMeshAgent>(&agent));
  if (crowd_) crowd_->remove(agent.id_);
  agent.id_ = {};
}

void NavigationSystem::componentRemoved(Component& c) {
  if (closing_) return;
  if (auto* agent = dynamic_cast<NavMeshAgent*>(&c)) leave(*agent);
}

void NavigationSystem::sceneUnloading(World&) {
  // The agents go with the scene; their ids die with the crowd.
  for (const auto& ref : agents_)
    if (NavMeshAgent* a = ref.get()) a->id_ = {};
  crowd_.reset();
  mesh_.reset();
  excluded_.clear();
  origin_ = NavMeshOrigin::None;
}

void NavigationSystem::sceneLoaded(World& world) {
  prepare(world);
}

void NavigationSystem::afterUpdate(World& world) {
  // A world that never loads a scene (tools, tests) gets its mesh once it has agents.
  if (!crowd_) {
    if (agents_.empty()) return;
    prepare(world);
  }
  const float dt = static_cast<float>(world.time().deltaTime);
  // Each agent and its transform, looked up once a frame.
  live_.clear();
  std::erase_if(agents_, [&](const Ref<NavMeshAgent>& r) {
    NavMeshAgent* a = r.get();
    if (a) live_.push_back({a, &a->transform()});
    return !a;
  });
  for (auto [a, t] : live_) {
    NavAgentParams p = a->params();
    if (!(p == a->applied_)) {
      crowd_->setParams(a->id_, p);
      a->applied_ = p;
    }
    Vec3 at = t->position();
    if (crowd_->isOnMesh(a->id_) && (horizontalDistance(at, a->placed_) > kTeleportDistance ||
                                     std::fabs(at.y - a->placed_.y) > 2 * a->height))
      crowd_->warp(a->id_, at);
  }
  crowd_->update(dt);
  for (auto [a, t] : live_) follow(*a, *t, dt);
}

void NavigationSystem::follow(NavMeshAgent& a, Transform& t, float dt) {
  if (!crowd_->isOnMesh(a.id_)) return;
  a.placed_ = crowd_->position(a.id_);
  t.setPosition(a.placed_);
  Vec3 v = crowd_->velocity(a.id_);
  if (dt <= 0 || portable::hypot(v.x, v.z) < kTurnSpeed) return;
  // Turn about the vertical towards the heading, no faster than the agent's angular speed.
  float yaw = t.rotation().yaw();
  float want = portable::atan2(v.x, v.z) * kRad2Deg;
  float delta = std::remainder(want - yaw, 360.0f);
  float most = std::max(a.angularSpeed, 0.0f) * dt;
  if (delta == 0) return;
  t.setRotation(Quat::euler(0, yaw + std::clamp(delta, -most, most), 0));
}

NavigationSystem& installNavigation(World& world) {
  if (NavigationSystem* s = world.system<NavigationSystem>()) return *s;
  return *world.addSystem(std::make_unique<NavigationSystem>());
}

void registerNavigationTypes() {
  registerType<NavMeshAgent>();
}

}  // namespace engine
