#include "app/play/play.h"

#include <csignal>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/host/bridge.h"
#include "app/host/host.h"
#include "app/host/scratch_folder.h"
#include "app/play/play_loop.h"
#include "app/play/recorder.h"
#include "app/script/scenario.h"
#include "app/script/steps.h"
#include "engine/content/content.h"
#include "engine/content/content_check.h"
#include "engine/render/font_file.h"

namespace app {
namespace {

constexpr const char* kWho = "shamble play: ";

// The scene named, else the first scene of the build list that the content has (the main menu).
std::string chooseScene(engine::App& app, const std::string& asked) {
  if (!asked.empty()) return asked;
  const engine::content::Content* content = engine::content::installed(app.world());
  for (const std::string& name : app.world().buildList())
    if (!content || std::filesystem::exists(content->dir() / "scenes" / (name + ".json"))) return name;
  return {};
}

int play(const PlayOptions& options) {
  if (options.width <= 0 || options.height <= 0 || options.width > 16384 || options.height > 16384) {
    std::cerr << kWho << "the window size must be positive\n";
    return 2;
  }
  if (options.frames < 0) {
    std::cerr << kWho << "the frame count must not be negative\n";
    return 2;
  }
  std::string error;
  // A scenario file's steps drive the input: the same interpreter as `shamble run`, frame by frame.
  std::optional<script::ScenarioFile> script;
  auto fileProblem = [&](const script::Malformed& m) {
    std::cerr << options.script.string() << ": " << m.where << ": " << m.reason << "\n";
    return 2;
  };
  if (!options.script.empty()) {
    try {
      script = script::ScenarioFile::read(options.script);
    } catch (const script::Malformed& m) {
      return fileProblem(m);
    }
  }

  // No data folder given: a scratch one of the run's own, so that a script's settings and save never
  // reach the player's.
  std::optional<host::ScratchFolder> scratch;
  if (options.dataDir.empty()) {
    scratch.emplace();
    if (scratch->path().empty()) {
      std::cerr << kWho << "cannot make a temporary data folder\n";
      return 1;
    }
    host::removeScratchOnSignals({SIGHUP, SIGPIPE});  // SDL turns SIGINT and SIGTERM into a quit
  }

  // Everything the game needs is loaded and checked before any window opens.
  engine::AppConfig config;
  config.dataDir = scratch ? scratch->path() : options.dataDir;
  config.seed = script ? script->seed : 1;
  config.screenWidth = options.width, config.screenHeight = options.height;
  std::unique_ptr<engine::App> app = host::makeApp(config, options.contentDir, &error);
  if (!app) {
    std::cerr << error << "\n";
    return 1;
  }
  // What the app said while it opened (a damaged settings store, another game on the data folder) too.
  for (const std::string& line : app->logLines()) std::cout << line << "\n";
  app->setLogSink([](const std::string& line) { std::cout << line << "\n"; });
  std::unique_ptr<script::StepPlayer> steps;
  script::Tally tally;
  host::IdMap noIds;
  if (script) {
    try {
      script->prepare(*app);
    } catch (const script::Malformed& m) {
      return fileProblem(m);
    }
    steps = std::make_unique<script::StepPlayer>(options.script.string(), *app, script->frameTime);
  }
  host::IdMap& ids = steps ? steps->ids() : noIds;
  engine::Value scene =
      options.scene.empty() && script ? script->scene() : engine::Value(chooseScene(*app, options.scene));
  if (scene.is_string() && scene.get<std::string>().empty()) {
    std::cerr << kWho << "the content has no scene to open\n";
    return 1;
  }
  // A named scene goes through the checker first, as `shamble check` would see it; a damaged stored
  // navigation mesh is left to loading, which warns and bakes the scene instead, as `run` does.
  if (scene.is_string()) {
    if (engine::content::Content* content = engine::content::installed(app->world())) {
      engine::content::ProblemList problems = engine::content::checkScene(
          *content, scene.get<std::string>(), engine::content::StoredMeshCheck::Leave);
      if (!problems.empty()) {
        std::cerr << problems.text(content->dir());
        return 1;
      }
    }
  }
  if (!host::loadScene(*app, scene, ids, &error)) {
    std::cerr << error << (error.empty() || error.back() != '\n' ? "\n" : "");
    return 1;
  }

  std::unique_ptr<engine::render::Display> display = engine::render::Display::open(
      {app->ownsDataFolder() ? "Shamble"
                             : "Shamble (not saving: another game is running on this data folder)",
       options.width, options.height, options.fullscreen, true},
      &error);
  if (!display) {
    std::cerr << kWho << error << "\n";
    return 2;
  }
  std::unique_ptr<engine::render::Renderer> renderer =
      engine::render::Renderer::create(engine::render::findFontFile("DejaVuSans.ttf"), &error);
  if (!renderer) {
    std::cerr << kWho << error << "\n";
    return 2;
  }
  if (!renderer->fontError().empty()) std::cerr << "warning: " << renderer->fontError() << "\n";
  if (!renderer->shadowMapError().empty())
    std::cerr << "warning: blob shadows only: " << renderer->shadowMapError() << "\n";
  engine::audio::AudioOut audio;
  if (!options.mute) {
    std::string warning;
    audio.open(&warning);
    if (!warning.empty()) std::cerr << "warning: " << warning << "\n";
  }

  // The recording starts from the scene as loaded, before its first frame.
  std::unique_ptr<SessionRecorder> recorder;
  if (!options.record.empty()) {
    recorder = std::make_unique<SessionRecorder>(options.record);
    recorder->start(*app, scene, config.seed);
    host::observeInput(*app, recorder.get());
  }

  app->setSafeAreaInsets(options.safeArea);
  int status = 0;
  {
    if (steps) steps->begin(script->steps(), tally);
    PlayLoop loop(*app, *display, *renderer, audio, steps.get());
    loop.setRecorder(recorder.get());
    loop.allowShadowMap(options.shadowMap);
    LoopSettings settings;
    settings.frames = options.frames;
    settings.fixedFrameTime = script ? script->frameTime : 1.0 / 60;
    settings.screenshot = options.screenshot;
    settings.passTimes = options.passTimes;
    status = loop.run(settings);
    if (steps) std::cout << tally.passed << " passed, " << tally.failed << " failed" << std::endl;
    std::cout << kWho << loop.stats().text() << "\n";
    if (!options.stats.empty()) {
      std::ofstream file(options.stats, std::ios::binary | std::ios::trunc);
      file << loop.stats().json();
      if (!file.flush()) {
        std::cerr << kWho << "cannot write the statistics to " << options.stats.string() << "\n";
        if (status == 0) status = 1;
      }
    }
    if (audio.isOpen() && loop.soundFigures()) std::cout << kWho << loop.soundFigures()->text() << "\n";
  }
  if (recorder) {
    host::observeInput(*app, nullptr);
    std::string why;
    if (recorder->finish(*app, &why)) {
      std::cout << kWho << "recorded " << recorder->frames() << " frames to " << options.record.string()
                << "\n";
    } else {
      std::cerr << kWho << "cannot write the recording: " << why << "\n";
      if (status == 0) status = 1;
    }
  }
  // The scene ends with the app; sound and window go after it, as the game's last calls may still use them.
  app.reset();
  return status;
}

}  // namespace

// Each part (window, sound, fonts) shuts down what it started, so a caller that keeps SDL up keeps it.
int runPlay(const PlayOptions& options) {
  return play(options);
}

}  // namespace app
