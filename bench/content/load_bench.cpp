// How long a scene takes to load: parse, build, bring to life, navigation mesh (stored or baked).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <fstream>

#include "app/host/host.h"
#include "engine/content/content_check.h"
#include "engine/content/desc_parse.h"
#include "engine/content/json_file.h"
#include "engine/nav/navigation_system.h"
#include "street_scene.h"

namespace {

// A content folder with the generated street; its mesh stored beside it when `stored`.
class StreetFolder {
 public:
  // The process id and the suffix separate the folders of different processes and of the two
  // variants. Two folders with the same `stored` share a path, and the later one writes the same
  // generated scene again.
  explicit StreetFolder(bool stored)
      : dir_(std::filesystem::temp_directory_path() /
             ("shamble-bench-" + std::to_string(::getpid()) + (stored ? "-stored" : "-bare"))) {
    std::filesystem::create_directories(dir_ / "scenes");
    std::ofstream(dir_ / "build.json") << R"({"scenes": ["Street"]})";
    std::ofstream(dir_ / "scenes/Street.json") << bench::streetScene("Street", 1400, 200).dump(1);
    // The scene file must be on disk by now, because the bake goes through an app opened on this
    // folder. Without this step there is no stored mesh and a load has to bake one.
    if (stored) {
      auto app = app::host::makeApp(engine::AppConfig{}, dir_);
      engine::content::ProblemList problems;
      engine::content::bakeScene(*engine::content::installed(app->world()), "Street", problems);
    }
  }
  // The folders below are static, so this runs at program exit. Where two share a path the second
  // removal finds nothing, which remove_all does not treat as an error.
  ~StreetFolder() { std::filesystem::remove_all(dir_); }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Times repeated loads in one app, which is made before the loop and so is not measured.
// `expected` names the source the navigation mesh must have come from.
void load(benchmark::State& state, const std::filesystem::path& content, const std::string& scene,
          engine::NavMeshOrigin expected) {
  std::string error;
  auto app = app::host::makeApp(engine::AppConfig{}, content, &error);
  if (!app) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::World& world = app->world();
  for (auto _ : state) {
    if (!world.loadSceneNow(scene, 0, &error)) {
      // SkipWithError does not leave the loop by itself, hence the return.
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(world.roots().data());
  }
  // A load can succeed with the mesh from the other source, and the time would then describe
  // different work from what the benchmark's name says. The check looks at the last load only.
  auto* nav = world.system<engine::NavigationSystem>();
  if (!nav || nav->origin() != expected) state.SkipWithError("the mesh did not come from where it should");
  // Counts root objects only, not their children.
  state.counters["objects"] = double(world.roots().size());
}

void BM_LoadGreyBox(benchmark::State& state) {
  load(state, SHAMBLE_SOURCE_CONTENT, "GreyBox", engine::NavMeshOrigin::Stored);
}
BENCHMARK(BM_LoadGreyBox)->Unit(benchmark::kMillisecond);

void BM_LoadLongStreetStoredMesh(benchmark::State& state) {
  // The library may call this function several times while it settles on an iteration count. Being
  // static, the folder is written and baked once, before the timed loop.
  static StreetFolder folder(true);
  load(state, folder.path(), "Street", engine::NavMeshOrigin::Stored);
}
BENCHMARK(BM_LoadLongStreetStoredMesh)->Unit(benchmark::kMillisecond);

void BM_LoadLongStreetBakingItsMesh(benchmark::State& state) {
  // Nothing is baked beforehand, so the loads bake the mesh themselves, and `load` confirms it.
  static StreetFolder folder(false);
  load(state, folder.path(), "Street", engine::NavMeshOrigin::Baked);
}
BENCHMARK(BM_LoadLongStreetBakingItsMesh)->Unit(benchmark::kMillisecond);

// A first load: a fresh app, the file read and parsed, the scene built, the stored mesh read.
void BM_LoadLongStreetColdStoredMesh(benchmark::State& state) {
  static StreetFolder folder(true);
  for (auto _ : state) {
    std::string error;
    // Made inside the loop on purpose: nothing kept by an earlier app can shorten the load.
    auto app = app::host::makeApp(engine::AppConfig{}, folder.path(), &error);
    if (!app || !app->world().loadSceneNow("Street", 0, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(app->world().roots().data());
    state.PauseTiming();
    // Left to the end of the scope, the app would be destroyed with the clock running again.
    app.reset();  // unloading is not part of loading
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadLongStreetColdStoredMesh)->Unit(benchmark::kMillisecond);

// The loader alone: parse once, then build into a world that never comes to life.
void BM_BuildLongStreetObjectsOnly(benchmark::State& state) {
  // The bare folder is enough, since no navigation mesh is checked here.
  static StreetFolder folder(false);
  auto app = app::host::makeApp(engine::AppConfig{}, folder.path());
  // Belongs to the app's world, so `app` has to live as long as the loop, although the objects go
  // into a separate world.
  engine::content::Content& content = *engine::content::installed(app->world());
  for (auto _ : state) {
    engine::World world;
    // There is deliberately no endBatch: the world is dropped with its batch still open, so its
    // objects never come to life. Creating and destroying that world is part of the time.
    world.beginBatch();
    engine::content::ProblemList problems;
    content.buildScene(world, "Street", problems);
    benchmark::DoNotOptimize(world.roots().data());
  }
}
BENCHMARK(BM_BuildLongStreetObjectsOnly)->Unit(benchmark::kMillisecond);

// Parsing and checking the shape of the file, without building.
void BM_ParseLongStreet(benchmark::State& state) {
  std::string text = bench::streetScene("Street", 1400, 200).dump(1);
  // The other benchmarks go through makeApp. This one has no app, so it registers the types
  // itself, outside the timing.
  app::host::registerAllTypes();
  for (auto _ : state) {
    engine::content::ProblemList problems;
    auto doc = engine::content::parseJsonText(text, "scenes/Street.json", problems);
    benchmark::DoNotOptimize(engine::content::parseSceneDoc(*doc, "scenes/Street.json", problems));
  }
  // Reports throughput in bytes of scene text. Both factors are widened first so that the product
  // is computed in 64 bits.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseLongStreet)->Unit(benchmark::kMillisecond);

}  // namespace
