// Frames of the first street with a hundred enemies of all nine kinds, mixed, awake and chasing the
// player, who walks on down the street: the same frame as the Monster4 case, with every kind's own
// tick (walk flags, run switching, the blind stand, Monster5's contacts) in it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/host/host.h"
#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/combat/enemy_kinds.h"
#include "game/player/button_handler.h"
#include "game/progress/player_health.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct MixedStreet {
  std::unique_ptr<engine::App> app;
  engine::World* world = nullptr;
  int awake = 0;

  MixedStreet(benchmark::State& state, int enemies) {
    engine::AppConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "shamble-mixed-kinds-bench";
    std::string error;
    app = app::host::makeApp(config, SHAMBLE_SOURCE_CONTENT, &error);
    if (!app || !app->world().loadSceneNow("Level1", 1, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    world = &app->world();
    world->step(kFrame);
    std::vector<std::shared_ptr<const engine::ObjectTemplate>> kinds;
    for (std::string_view kind : game::kEnemyKinds) {
      auto tmpl = app->assets().get<engine::ObjectTemplate>(std::string(kind), &error);
      if (!tmpl) {
        state.SkipWithError(("no template " + std::string(kind) + ": " + error).c_str());
        return;
      }
      kinds.push_back(tmpl);
    }
    auto* health = world->findComponent<game::PlayerHealth>();
    auto* controls = world->findComponent<game::ButtonHandler>();
    if (!health || !controls) {
      state.SkipWithError("no player in the street");
      return;
    }
    health->playerHealth = 1e12f;  // bitten all the time, never dead
    // A band of enemies around the player's start, all within waking distance, the kinds in turn.
    for (int i = 0; i < enemies; ++i) {
      const float x = -24 + float(i % 25) * 2.2f;
      const float z = -7 + float(i / 25) * 2.5f;
      world->instantiate(*kinds[size_t(i) % kinds.size()], engine::Vec3{x, 0, z});
    }
    controls->ButtonPositive();
    for (int i = 0; i < 30; ++i) world->step(kFrame);  // every enemy has ticked and woken
    for (std::string_view kind : game::kEnemyKinds) {
      const engine::TypeInfo* type = engine::TypeRegistry::instance().find(kind);
      for (auto* e : world->findComponents(*type))
        if (engine::Value began = type->field("began")->get(e); began == true) ++awake;
    }
  }
};

void BM_StreetFrameWithChasingMixedKinds(benchmark::State& state) {
  MixedStreet street(state, int(state.range(0)));
  if (!street.world) return;
  for (auto _ : state) street.world->step(kFrame);
  state.counters["awake"] = street.awake;
}
BENCHMARK(BM_StreetFrameWithChasingMixedKinds)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
