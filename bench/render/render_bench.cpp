// Frames of a street-like scene at 1280 x 720: N boxes under a directional light and M point lights,
// drawn and presented each iteration. Skips when no window opens.
#include <benchmark/benchmark.h>

#include "engine/render/display.h"
#include "engine/render/font_file.h"
#include "engine/render/renderer.h"

namespace {

using namespace engine;
using namespace engine::render;

// Either step can fail: without a display no renderer is tried, so a null `renderer` stands for
// both failures and `error` holds the message. `renderer` is declared after `display` so that it
// is destroyed first.
struct Screen {
  std::unique_ptr<Display> display;
  std::unique_ptr<Renderer> renderer;
  std::string error;
  Screen() {
    display = Display::open({"render bench", 1280, 720, false, false}, &error);
    if (display) renderer = Renderer::create(findFontFile("DejaVuSans.ttf"), &error);
    if (display) display->setVSync(0);
  }
};

// Built on the first call and shared by every argument pair, so the window opens once; a failed
// opening is kept too, and each later case skips.
Screen& screen() {
  static Screen s;
  return s;
}

DrawList street(int boxes, int pointLights, bool eachItsOwnColour) {
  DrawList list;
  list.hasCamera = true;
  list.camera.position = {0, 4, -18};
  list.camera.rotation = Quat::euler(10, 0, 0);
  list.lights.push_back(
      {LightKind::Directional, {}, Vec3{0.3f, -1, 0.5f}.normalized(), {1, 1, 1, 1}, 0.8f, 0, 0});
  for (int i = 0; i < pointLights; ++i)
    list.lights.push_back({LightKind::Point, {float(i) * 6 - 24, 3, 0}, {}, {1, 0.8f, 0.5f, 1}, 1.5f, 8, 0});
  list.meshes.push_back({Shape::Plane, Mat4::trs({0, 0, 0}, {}, {20, 1, 4}), {0.4f, 0.4f, 0.4f, 1}});
  for (int i = 0; i < boxes; ++i) {
    // Rows of 100 along x, from -30 to 29.4, each row 0.8 further back: box 250 stands at x = 0, z
    // = 1.6.
    float x = float(i % 100) * 0.6f - 30, z = float(i / 100) * 0.8f;
    Color c =
        eachItsOwnColour ? Color{float(i % 7) / 7, float(i % 5) / 5, 0.5f, 1} : Color{0.7f, 0.6f, 0.5f, 1};
    list.meshes.push_back(
        {Shape::Box, Mat4::trs({x, 0.5f + float(i % 3), z}, Quat::euler(0, float(i), 0), {0.5f, 1, 0.5f}),
         c});
  }
  for (int i = 0; i < 10; ++i) {
    UiItem label;
    label.rect = {20, 20 + 30.0f * i, 400, 30};
    label.text = "Distance " + std::to_string(i * 123) + " m";
    label.fontSize = 24;
    list.ui.push_back(label);
  }
  return list;
}

void BM_Frame(benchmark::State& state) {
  Screen& s = screen();
  if (!s.renderer) {
    state.SkipWithError(("no window: " + s.error).c_str());
    return;
  }
  // Built once outside the loop, so the timing covers only drawing and presenting.
  DrawList list = street(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
  for (auto _ : state) {
    s.renderer->render(list, {0, 0, 1280, 720}, 1280, 720);
    s.display->present();
  }
  s.renderer->finish();
  // A rate counter is divided by the elapsed time, which `UseRealTime` makes wall time, giving
  // frames per second.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = s.renderer->stats().drawCalls;
}
// Pairs are boxes, then point lights; the three with 2000 boxes differ only in lights.
BENCHMARK(BM_Frame)
    ->Args({0, 8})
    ->Args({500, 8})
    ->Args({2000, 0})
    ->Args({2000, 8})
    ->Args({2000, 15})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
