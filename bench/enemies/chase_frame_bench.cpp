// Frames of the first street (everything the level runs: physics, navigation, animation, the player)
// with enemies awake and chasing the player, held where it stands by the first shooting lesson: Monster4s, or
// all nine kinds mixed, each with its own tick (walk flags, run switching, the blind stand, Monster5's
// contacts). The enemies stand packed on a grid around the player's start, all within waking distance; the
// case's number is how many. One iteration is one frame; every repetition starts from a fresh street and
// measures the same frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/host/host.h"
#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics_system.h"
#include "game/combat/enemy_kinds.h"
#include "game/player/button_handler.h"
#include "game/progress/player_health.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kWarmFrames = 60;       // every enemy has ticked, woken and set off
constexpr int kMeasuredFrames = 300;  // five seconds of the chase

// The grid's extent: the street between its start wall and x = 27, kerb to pavement; every point lies
// within 35 units (the waking distance) of the player's start.
constexpr float kMinX = -27, kMaxX = 27, kMinZ = -7.5f, kMaxZ = 7.5f;

struct ChasedStreet {
  std::unique_ptr<engine::App> app;
  engine::World* world = nullptr;
  int awake = 0;

  /// `kinds` are enemy templates, placed in turn.
  ChasedStreet(benchmark::State& state, int enemies, const std::vector<std::string>& kinds) {
    engine::AppConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "shamble-enemies-bench";
    std::string error;
    app = app::host::makeApp(config, SHAMBLE_SOURCE_CONTENT, &error);
    if (!app || !app->world().loadSceneNow("Level1", 1, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    world = &app->world();
    world->step(kFrame);
    std::vector<std::shared_ptr<const engine::ObjectTemplate>> templates;
    for (const std::string& kind : kinds) {
      auto t = app->assets().get<engine::ObjectTemplate>(kind, &error);
      if (!t) {
        state.SkipWithError(("no enemy template " + kind + ": " + error).c_str());
        world = nullptr;
        return;
      }
      templates.push_back(t);
    }
    auto* health = world->findComponent<game::PlayerHealth>();
    auto* controls = world->findComponent<game::ButtonHandler>();
    if (!health || !controls) {
      state.SkipWithError("no player");
      world = nullptr;
      return;
    }
    health->playerHealth = 1e12f;  // bitten all the time, never dead
    if (enemies > 0) {
      const float width = kMaxX - kMinX, depth = kMaxZ - kMinZ;
      const int columns = std::max(1, int(std::ceil(std::sqrt(float(enemies) * width / depth))));
      const int rows = (enemies + columns - 1) / columns;
      for (int i = 0; i < enemies; ++i) {
        const float x = kMinX + width * (float(i % columns) + 0.5f) / float(columns);
        const float z = kMinZ + depth * (float(i / columns) + 0.5f) / float(rows);
        world->instantiate(*templates[size_t(i) % templates.size()], engine::Vec3{x, 0, z});
      }
    }
    controls->ButtonPositive();
    for (int i = 0; i < kWarmFrames; ++i) world->step(kFrame);
    for (const std::string& kind : kinds) {
      const engine::TypeInfo* type = engine::TypeRegistry::instance().find(kind);
      if (!type) continue;
      for (auto* m : world->findComponents(*type))
        if (engine::Value began = m->typeInfo().field("began")->get(m); began == true) ++awake;
    }
  }
};

double minimum(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

/// The measured frames, on their own for profilers (callgrind --toggle-collect='*measuredFrames*').
[[gnu::noinline]] void measuredFrames(benchmark::State& state, engine::World& world) {
  for (auto _ : state) world.step(kFrame);
}

void chase(benchmark::State& state, const std::vector<std::string>& kinds) {
  ChasedStreet street(state, int(state.range(0)), kinds);
  if (!street.world) return;
  measuredFrames(state, *street.world);
  state.counters["awake"] = street.awake;
  // Bodies in the physics world, street and player included: one per living enemy.
  if (auto* physics = street.world->system<engine::PhysicsSystem>())
    state.counters["bodies"] = double(physics->backend().bodyCount());
  // Where the chase stands at the end (the bare loop of bare_chase_bench.cpp reports the same).
  int walking = 0, biting = 0;
  for (engine::Component* c : street.world->findComponents(engine::typeOf<engine::NavMeshAgent>())) {
    auto* agent = static_cast<engine::NavMeshAgent*>(c);
    walking += agent->velocity().length() > 0.1f;
    biting += agent->isStopped();
  }
  state.counters["walking"] = walking;
  state.counters["biting"] = biting;
  if (auto* player = street.world->findWithTag("Player"))
    state.counters["playerX"] = player->transform().position().x;
}

void BM_StreetFrameWithChasingMonster4s(benchmark::State& state) {
  chase(state, {"Monster4"});
}
BENCHMARK(BM_StreetFrameWithChasingMonster4s)
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(kMeasuredFrames)
    ->ComputeStatistics("min", minimum)
    ->Unit(benchmark::kMillisecond);

void BM_StreetFrameWithChasingMixedKinds(benchmark::State& state) {
  chase(state, std::vector<std::string>(game::kEnemyKinds.begin(), game::kEnemyKinds.end()));
}
BENCHMARK(BM_StreetFrameWithChasingMixedKinds)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kMeasuredFrames)
    ->ComputeStatistics("min", minimum)
    ->Unit(benchmark::kMillisecond);

}  // namespace
