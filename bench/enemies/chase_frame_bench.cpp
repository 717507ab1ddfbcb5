// Frames of the first street (everything the level runs: physics, navigation, animation, the player)
// with a hundred Monster4s awake and chasing the player, who walks on down the street.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "app/host/host.h"
#include "game/enemies/monster4.h"
#include "game/player/button_handler.h"
#include "game/player/player_controll.h"
#include "game/progress/player_health.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct ChasedStreet {
  std::unique_ptr<engine::App> app;
  engine::World* world = nullptr;
  int awake = 0;

  ChasedStreet(benchmark::State& state, int enemies) {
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
    auto monster = app->assets().get<engine::ObjectTemplate>("Monster4", &error);
    auto* health = world->findComponent<game::PlayerHealth>();
    auto* controls = world->findComponent<game::ButtonHandler>();
    if (!monster || !health || !controls) {
      state.SkipWithError(("no enemy template or no player: " + error).c_str());
      return;
    }
    health->playerHealth = 1e12f;  // bitten all the time, never dead
    // A band of enemies around the player's start, all within waking distance.
    for (int i = 0; i < enemies; ++i) {
      const float x = -24 + float(i % 25) * 2.2f;
      const float z = -7 + float(i / 25) * 2.5f;
      world->instantiate(*monster, engine::Vec3{x, 0, z});
    }
    controls->ButtonPositive();
    for (int i = 0; i < 30; ++i) world->step(kFrame);  // every enemy has ticked and woken
    for (auto* m : world->findComponents(engine::typeOf<game::Monster4>()))
      if (engine::Value began = m->typeInfo().field("began")->get(m); began == true) ++awake;
  }
};

void BM_StreetFrameWithChasingMonster4s(benchmark::State& state) {
  ChasedStreet street(state, int(state.range(0)));
  if (!street.world) return;
  for (auto _ : state) street.world->step(kFrame);
  state.counters["awake"] = street.awake;
}
BENCHMARK(BM_StreetFrameWithChasingMonster4s)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
