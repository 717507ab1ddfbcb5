// One crowd update with 100 and 500 agents chasing a target that walks up and down the street,
// each agent renewing its destination five times a second as the enemies do.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/tests/street_fixture.h"

namespace {

using engine::NavAgentId;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTickFrames = 12;  // 0.2 s

std::shared_ptr<const engine::NavMesh> streetMesh() {
  static auto mesh = [] {
    auto r = engine::bakeNavMesh(engine::nav_test::street(), {});
    return std::make_shared<const engine::NavMesh>(std::move(*r));
  }();
  return mesh;
}

struct Chase {
  engine::NavCrowd crowd{streetMesh(), 512};
  std::vector<NavAgentId> ids;
  int frame = 0;

  explicit Chase(int agents) {
    // A pack spread over 60 units round the target's walk, as enemies woken within 35 units.
    for (int i = 0; i < agents; ++i)
      ids.push_back(crowd.add(
          {670.0f + static_cast<float>(i % 30) * 2.0f, 0, -8.0f + static_cast<float>(i / 30 % 9) * 2.0f},
          {}));
  }
  Vec3 target() const {
    float t = static_cast<float>(frame) * kFrame;
    return {700.0f + 20.0f * std::sin(t * 0.3f), 0, 4.0f * std::sin(t)};
  }
  void step() {
    Vec3 goal = target();
    for (std::size_t i = 0; i < ids.size(); ++i)
      if ((frame + static_cast<int>(i)) % kTickFrames == 0) crowd.setDestination(ids[i], goal);
    crowd.update(kFrame);
    ++frame;
  }
};

void BM_CrowdUpdate(benchmark::State& state) {
  Chase chase(static_cast<int>(state.range(0)));
  for (int i = 0; i < 180; ++i) chase.step();  // let the pack close in first
  for (auto _ : state) chase.step();
  const engine::NavCrowdStats& s = chase.crowd.stats();
  state.counters["searches/s"] =
      benchmark::Counter(static_cast<double>(s.pathSearches) / (chase.frame * kFrame));
  state.counters["adjusted/s"] =
      benchmark::Counter(static_cast<double>(s.adjustments) / (chase.frame * kFrame));
}
BENCHMARK(BM_CrowdUpdate)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
