// Baking the navigation mesh of a 1,400 x 20 street with 42 obstacles, as one tile and as tiles.
#include <benchmark/benchmark.h>

#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/tests/street_fixture.h"

namespace {

void BM_BakeStreet(benchmark::State& state) {
  engine::NavGeometry street = engine::nav_test::street();
  engine::NavBakeSettings settings;
  settings.tileSize = static_cast<int>(state.range(0));
  int polygons = 0;
  for (auto _ : state) {
    auto r = engine::bakeNavMesh(street, settings);
    if (!r) state.SkipWithError(r.error().c_str());
    polygons = r ? r->polygonCount() : 0;
    benchmark::DoNotOptimize(polygons);
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BakeStreet)->Arg(0)->Arg(128)->Unit(benchmark::kMillisecond);

// Reading a stored mesh instead: what loading a shipped scene costs.
void BM_LoadStoredStreet(benchmark::State& state) {
  auto r = engine::bakeNavMesh(engine::nav_test::street(), {});
  std::vector<std::uint8_t> bytes = engine::serializeNavMesh(*r);
  for (auto _ : state) {
    auto back = engine::deserializeNavMesh(bytes, r->inputHash());
    benchmark::DoNotOptimize(back);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadStoredStreet)->Unit(benchmark::kMicrosecond);

}  // namespace
