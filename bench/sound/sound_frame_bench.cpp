// What the sound costs a frame on the first street while its whole crowd growls: the voice budget,
// positions and volumes (SoundOut), then a frame's worth of the mix and the limiter (AudioOut, offline).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "app/host/bridge.h"
#include "app/host/host.h"
#include "engine/audio/audio_system.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/present/sound_out.h"

namespace {

struct Street {
  std::unique_ptr<engine::App> app;
  engine::audio::AudioOut out;
  std::unique_ptr<engine::present::SoundOut> sound;
  std::vector<std::int16_t> mix = std::vector<std::int16_t>(735 * 2);

  Street() {
    engine::AppConfig config;
    config.dataDir =
        std::filesystem::temp_directory_path() / ("shamble-sound-bench-" + std::to_string(getpid()));
    std::string error;
    app = app::host::makeApp(config, SHAMBLE_SOURCE_CONTENT, &error);
    app::host::IdMap ids;
    if (!app || !app::host::loadScene(*app, engine::Value("Level1"), ids, &error) ||
        !out.openOffline(&error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    sound = std::make_unique<engine::present::SoundOut>(app->world(),
                                                        *app->world().system<engine::AudioSystem>(), out);
    // On to the first tick, where every enemy growls at once.
    for (int i = 0; i < 15; ++i) app->world().step(1.0 / 60);
    // And they keep growling for as long as the benchmark runs.
    for (engine::Component* c : app->world().findComponents(engine::typeOf<engine::AudioSource>()))
      static_cast<engine::AudioSource*>(c)->loop = true;
    app->world().step(1.0 / 60);
  }
};

void SoundFrameWhileTheCrowdGrowls(benchmark::State& state) {
  Street s;
  auto* audio = s.app->world().system<engine::AudioSystem>();
  state.counters["sources"] = static_cast<double>(audio->voices().size());
  for (auto _ : state) {
    s.sound->afterFrame();
    s.out.render(s.mix);
    benchmark::DoNotOptimize(s.mix.data());
  }
  state.counters["heard"] = s.sound->playingCount();
}
BENCHMARK(SoundFrameWhileTheCrowdGrowls)->Unit(benchmark::kMicrosecond);

}  // namespace
