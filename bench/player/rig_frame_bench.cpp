// Frames of the level rig with the M4A1 firing at an enemy down the street: the fire cycle, the shot's
// ray, hit resolution with its push, the enemy's damage operation and a blood copy per hit.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/host/host.h"
#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/visual/light.h"
#include "game/enemies/monster4.h"
#include "game/player/button_handler.h"
#include "game/player/player_controll.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct Street {
  std::unique_ptr<engine::App> app;
  engine::World* world = nullptr;
  game::PlayerControll* player = nullptr;
  game::Monster4* target = nullptr;

  /// On the first street (`onLevel1`), or on a bare ground with the rig alone.
  Street(benchmark::State& state, bool onLevel1) {
    engine::AppConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "shamble-player-bench";
    std::string error;
    app = app::host::makeApp(config, SHAMBLE_SOURCE_CONTENT, &error);
    if (!app) {
      state.SkipWithError(error.c_str());
      return;
    }
    world = &app->world();
    if (onLevel1 ? !world->loadSceneNow("Level1", 1, &error) : !bareGround(&error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    world->step(kFrame);
    player = world->findComponent<game::PlayerControll>();
    // An enemy straight down the line of fire, beyond its waking distance so that it stands still;
    // tough enough to take every shot of the run.
    auto monster = app->assets().get<engine::ObjectTemplate>("Monster4", &error);
    if (!player || !monster) {
      state.SkipWithError(("no player or enemy: " + error).c_str());
      return;
    }
    engine::SceneObject* m =
        world->instantiate(*monster, engine::Vec3{38, 0, 0}, engine::Quat::euler(0, -90, 0));
    target = m->getComponent<game::Monster4>();
    target->health = 1e7f;
    // The M4A1 in hand, with a magazine that never runs dry.
    player->buttonHandler->weaponId = game::kM4A1;
    for (int i = 0; i < 60; ++i) world->step(kFrame);  // the switch plays through
    refill();
    // Hold the pointer on empty sky: an automatic weapon fires along its aim while it is held.
    world->system<engine::InputSystem>()->state().pointerDown({640, 40});
    world->step(kFrame);
  }

  bool bareGround(std::string* error) {
    world->setActiveScene({"Bench", 1});
    engine::SceneObject* ground = world->createObject("Ground");
    ground->setTag("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<engine::BoxCollider>()->size = {200, 1, 20};
    auto rig = app->assets().get<engine::ObjectTemplate>("LevelRig", error);
    return rig && world->instantiate(*rig, engine::Vec3{0, 0, 0});
  }

  void refill() {
    game::WeaponBlock& m4a1 = player->weapons[game::kM4A1];
    m4a1.currentAmunition = 30000;
    m4a1.totalAmunition = 0;
  }
};

// An ordinary frame while the trigger is held: one shot every six frames or so (flash and rest phases
// of 0.05 s each).
void BM_RigFrameHoldingM4A1(benchmark::State& state) {
  Street street(state, state.range(0) != 0);
  if (!street.target) return;
  float before = street.target->health;
  int frames = 0;
  for (auto _ : state) {
    street.world->step(kFrame);
    if (++frames % 1000 == 0) street.refill();
  }
  state.counters["hits/frame"] = (before - street.target->health) / 30.0 / frames;
}
// Argument 1: on Level1 (with its 77 dormant enemies and its lights); 0: the rig alone on bare ground.
BENCHMARK(BM_RigFrameHoldingM4A1)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame that fires: the cycle's deadline is moved back and the flash put out before each frame, so
// that every measured frame traces a shot and resolves its hit.
void BM_RigFrameFiringM4A1(benchmark::State& state) {
  Street street(state, state.range(0) != 0);
  if (!street.target) return;
  game::WeaponBlock& m4a1 = street.player->weapons[game::kM4A1];
  const engine::TypeInfo& type = street.player->typeInfo();
  const engine::FieldInfo* nextFire = type.field("nextFire");
  float before = street.target->health;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    nextFire->set(street.player, engine::Value(-1.0));
    if (m4a1.flashLight) m4a1.flashLight->setEnabled(false);
    if (++frames % 1000 == 0) street.refill();
    state.ResumeTiming();
    street.world->step(kFrame);
  }
  state.counters["hits/frame"] = (before - street.target->health) / 30.0 / frames;
}
BENCHMARK(BM_RigFrameFiringM4A1)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
