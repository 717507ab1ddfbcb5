// The five streets: loading each from its stored navigation mesh, and a frame at each street's busiest
// moment (physics, navigation, every enemy's tick and the player's frame).
//
// The busiest moment is found by playing the street twice, its health raised so that it lives: once
// with a player who taps heads and walks the whole street, once with one who walks on and never shoots,
// gathering a crowd (for two minutes); the moment of either at which the most enemies are awake at
// once. The street is then played again to that time, the player
// lets go of every control and stands in the crowd, and the frames from there are measured (300 of
// them: 5 s of game time, as the crowd closes in and bites).
#include <benchmark/benchmark.h>

#include <string>

#include "app/host/host.h"
#include "engine/core/app.h"
#include "engine/core/world.h"
#include "engine/nav/navigation_system.h"
#include "tests/scripted-player/scripted_player.h"

namespace {

constexpr float kHealth = 1e9f;

std::string sceneOf(int64_t level) {
  return "Level" + std::to_string(level);
}

void BM_LoadLevelFromStoredMesh(benchmark::State& state) {
  const std::string scene = sceneOf(state.range(0));
  std::string error;
  auto app = app::host::makeApp(engine::AppConfig{}, SHAMBLE_SOURCE_CONTENT, &error);
  if (!app) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::World& world = app->world();
  for (auto _ : state) {
    if (!world.loadSceneNow(scene, int(state.range(0)), &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(world.roots().data());
  }
  auto* nav = world.system<engine::NavigationSystem>();
  if (!nav || nav->origin() != engine::NavMeshOrigin::Stored)
    state.SkipWithError("the street's mesh was baked: its stored mesh is out of date (shamble bake)");
}
BENCHMARK(BM_LoadLevelFromStoredMesh)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_LevelBusiestFrame(benchmark::State& state) {
  const std::string scene = sceneOf(state.range(0));
  const int index = int(state.range(0));
  struct Peak {
    scripted::Profile style;
    double limit;
    double time = 0;
    int awake = -1;
  };
  Peak peaks[] = {{scripted::Profile::Heads, 900}, {scripted::Profile::Unaided, 120}};
  for (Peak& peak : peaks) {
    scripted::LevelPlayer probe(scene, index);
    if (!probe.ok()) {
      state.SkipWithError(probe.error().c_str());
      return;
    }
    probe.play(peak.style, peak.limit, kHealth, [&](scripted::LevelPlayer& p) {
      if (const int awake = p.awakeEnemies(); awake > peak.awake) {
        peak.awake = awake;
        peak.time = p.world().time().time;
      }
    });
  }
  const Peak& busiest = peaks[0].awake >= peaks[1].awake ? peaks[0] : peaks[1];
  scripted::LevelPlayer level(scene, index);
  level.play(busiest.style, busiest.time, kHealth);
  const int awake = level.awakeEnemies();
  for (auto _ : state) level.idleFrame();
  state.counters["awake"] = awake;
  state.counters["at_s"] = busiest.time;
}
BENCHMARK(BM_LevelBusiestFrame)->DenseRange(1, 5)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
