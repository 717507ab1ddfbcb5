// The same street through the engine's components: what a physics step costs a running world.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "world_street.h"

namespace {

std::unique_ptr<bench::WorldStreet> settledWorldStreet() {
  auto street = bench::buildWorldStreet();
  for (int i = 0; i < 300; ++i) street->app.world().step(0.02);
  return street;
}

/// One frame holding one physics step: syncing 500 bodies, the step, write-back and contact calls.
void BM_WorldPhysicsFrame(benchmark::State& state) {
  auto street = settledWorldStreet();
  int stepIndex = 0;
  for (auto _ : state) {
    bench::walkWorldEnemies(*street, stepIndex++);
    street->app.world().step(0.02);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_WorldPhysicsFrame)->Unit(benchmark::kMicrosecond);

/// Bringing the physics world up to the scene alone (part of every step).
void BM_WorldSyncTransforms(benchmark::State& state) {
  auto street = settledWorldStreet();
  int stepIndex = 0;
  for (auto _ : state) {
    bench::walkWorldEnemies(*street, stepIndex++);
    engine::Physics::syncTransforms(street->app.world());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_WorldSyncTransforms)->Unit(benchmark::kMicrosecond);

}  // namespace
