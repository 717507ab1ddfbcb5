// The cost of the frame loop itself: many objects, each with a trivial per-frame component.
#include <benchmark/benchmark.h>

#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace {

class Spinner : public engine::Component {
  SHAMBLE_COMPONENT(Spinner)
 public:
  float angle = 0;

 protected:
  void update() override { angle += 1.0f; }
};
void Spinner::reflect(engine::TypeBuilder<Spinner>& t) {
  t.field("angle", &Spinner::angle);
}

void BM_FramePerObject(benchmark::State& state) {
  engine::App app(engine::AppConfig{});
  engine::World& world = app.world();
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) world.createObject("o")->addComponent<Spinner>();
  world.step(1.0 / 60);
  for (auto _ : state) world.step(1.0 / 60);
  // Time per object per frame (shown in seconds with an SI prefix).
  state.counters["per_object"] = benchmark::Counter(double(n) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                    benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FramePerObject)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
