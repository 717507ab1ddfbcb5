// The interface of a level: a few hundred widgets, some fading, and a touch going down and up each
// frame (the dispatch looks for the topmost touchable widget under it).
#include <benchmark/benchmark.h>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/widgets.h"

namespace {

void BM_InterfaceFrame(benchmark::State& state) {
  engine::App app{engine::AppConfig{}};
  engine::World& world = app.world();
  engine::InputState& input = engine::installInput(world).state();
  engine::UiSystem& ui = engine::installUi(world);
  engine::SceneObject* canvas = world.createObject("Canvas");
  canvas->addComponent<engine::Canvas>();
  std::vector<engine::Graphic*> widgets;
  for (int i = 0; i < state.range(0); ++i) {
    engine::SceneObject* panel = world.createObject("Panel", &canvas->transform());
    auto* img = panel->addComponent<engine::Image>();
    img->anchoredPosition = {static_cast<float>(i % 20) * 30 - 300, static_cast<float>(i / 20) * 30 - 200};
    panel->addComponent<engine::Button>();
    auto* label = world.createObject("Label", &panel->transform())->addComponent<engine::Text>();
    label->text = "12 m";
    widgets.push_back(img);
  }
  int frame = 0;
  for (auto _ : state) {
    if (frame % 2 == 0)
      input.pointerDown({640, 360});
    else
      input.pointerUp();
    widgets[frame % widgets.size()]->crossFadeAlpha(frame % 3 == 0 ? 0.0f : 1.0f, 0.3f, true);
    world.step(1.0 / 60);
    benchmark::DoNotOptimize(ui.drawList(world).size());
    ++frame;
  }
}
BENCHMARK(BM_InterfaceFrame)->Arg(100)->Arg(400);

}  // namespace
