// Physics costs on a game-like street of 500 bodies: steps, rays and sphere overlaps.
#include <benchmark/benchmark.h>

#include <memory>

#include "street.h"

namespace {

using namespace engine;
using namespace engine::physics;

struct Ray {
  Vec3 origin, direction;
};

/// Rays of 60 units along the street at body height, the shape of the game's shots.
std::vector<Ray> streetRays(int n) {
  // The fixed seed gives every run the same rays, so timings from separate runs can be compared.
  std::mt19937 rng(7);
  // Origins stop 60 short of the street's end: x stays below 1340, so a 60-unit ray does not run
  // out past 1400.
  std::uniform_real_distribution<float> along(0, bench::kStreetLength - 60), height(0.2f, 2), across(-8, 8);
  std::vector<Ray> rays;
  // The second height draw only tilts the ray: the slope runs from (0.2 - 1) * 0.01 = -0.008 to (2
  // - 1) * 0.01 = 0.01, which is about half a unit down or up over 60 units.
  for (int i = 0; i < n; ++i)
    rays.push_back(
        {{along(rng), height(rng), across(rng)}, Vec3{1, (height(rng) - 1) * 0.01f, 0}.normalized()});
  return rays;
}

// Takes 300 steps of 0.02 s, so the dropped bodies get 6 s to land before the caller starts
// timing.
std::unique_ptr<bench::Street> settledStreet() {
  auto street = std::make_unique<bench::Street>();
  bench::buildStreet(*street);
  for (int i = 0; i < 300; ++i) street->world.step(bench::kStep);
  return street;
}

void BM_Raycast(benchmark::State& state) {
  auto street = settledStreet();
  auto rays = streetRays(1024);
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    // The mask wraps the index and holds only for a power of two: with 1024 rays, i = 1024 gives
    // ray 0 again. A new ray count needs a new mask.
    const Ray& r = rays[i++ & 1023];
    hits += street->world.raycast(r.origin, r.direction, 60).has_value();
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast);

void BM_RaycastAll(benchmark::State& state) {
  auto street = settledStreet();
  auto rays = streetRays(1024);
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = rays[i++ & 1023];
    hits += street->world.raycastAll(r.origin, r.direction, 60).size();
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["hits/ray"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastAll);

void BM_OverlapSphere(benchmark::State& state) {
  auto street = settledStreet();
  auto rays = streetRays(1024);
  float radius = float(state.range(0));
  size_t i = 0, found = 0;
  // Only the origins of the rays serve here, as sphere centres at body height.
  for (auto _ : state) found += street->world.overlapSphere(rays[i++ & 1023].origin, radius).size();
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Arg(3)->Arg(15);

/// One step of a street just built: crates dropping and landing, 100 enemies walking.
void BM_StepFresh(benchmark::State& state) {
  std::unique_ptr<bench::Street> street;
  int stepIndex = 0;
  for (auto _ : state) {
    // Rebuilds before steps 0, 100, 200 and so on, so the crates never get more than 100 steps to
    // settle. The build is kept out of the measured time.
    if (stepIndex % 100 == 0) {
      state.PauseTiming();
      street = std::make_unique<bench::Street>();
      bench::buildStreet(*street);
      state.ResumeTiming();
    }
    bench::walkEnemies(*street, 100, stepIndex++);
    street->world.step(bench::kStep);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_StepFresh)->Unit(benchmark::kMicrosecond);

/// One step once the loose bodies have come to rest, 100 enemies walking.
void BM_StepSettled(benchmark::State& state) {
  auto street = settledStreet();
  int stepIndex = 0;
  for (auto _ : state) {
    bench::walkEnemies(*street, 100, stepIndex++);
    street->world.step(bench::kStep);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_StepSettled)->Unit(benchmark::kMicrosecond);

}  // namespace
