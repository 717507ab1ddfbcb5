// The web host: the game in a browser's page, over the same host layer, frame loop and drawing as the
// desktop player. The page (site/page.js) has loaded the saved data folder from the browser's storage
// into /data and sized the canvas before this runs; from then on the browser's animation frames drive
// the loop, one frame of the game each.
//
//   shamble.wasm [--script SCENARIO.json [--paced] [--trace]] [SCENE]      (the page passes these from its
//   address)
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/host/bridge.h"
#include "app/host/host.h"
#include "app/play/play_loop.h"
#include "app/script/paths.h"
#include "app/script/scenario.h"
#include "app/script/steps.h"
#include "app/web/page.h"
#include "engine/audio/out/audio_out.h"
#include "engine/content/content.h"
#include "engine/core/component.h"
#include "engine/core/durable_file.h"
#include "engine/core/scene_object.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "game/save/save_file.h"

namespace app::web {
namespace {

constexpr const char* kContent = "/content";
constexpr const char* kFont = "/fonts/DejaVuSans.ttf";
// A frame longer than this (the page was hidden, the phone busy) counts as this long: the game never
// jumps ahead.
constexpr double kLongestFrame = 1.0 / 15;
// Of an animation frame, what a scenario's frames without a picture may take.
constexpr double kScriptBudget = 0.012;

struct Session {
  std::unique_ptr<engine::App> app;
  std::optional<script::ScenarioFile> script;
  std::unique_ptr<script::StepPlayer> steps;
  script::Tally tally;
  host::IdMap ids;
  std::unique_ptr<engine::render::Display> display;
  std::unique_ptr<engine::render::Renderer> renderer;
  engine::audio::AudioOut audio;
  std::unique_ptr<PlayLoop> loop;
  LoopSettings settings;
  double lastFrame = 0;
  bool backHeld = false;
  bool paced = false;  // a scenario's frames at the screen's pace, each drawn (for measuring)
  bool ended = false;
};

Session* session = nullptr;

std::string chooseScene(engine::App& app, const std::string& asked) {
  if (!asked.empty()) return asked;
  const std::vector<std::string>& list = app.world().buildList();
  return list.empty() ? std::string() : list.front();
}

// The ids the hooks' paths may use: a scenario's own, else those of the scene the game built last (a
// level the menu loaded has its file's ids too).
host::IdMap& hookIds(Session& s) {
  if (s.steps) return s.steps->ids();
  if (const engine::content::Content* content = engine::content::installed(s.app->world())) {
    s.ids.clear();
    for (auto& [id, object] : content->sceneIds()) s.ids[id] = object;
  }
  return s.ids;
}

void end(Session& s, int status) {
  s.ended = true;
  emscripten_cancel_main_loop();
  if (s.steps) std::cout << s.tally.passed << " passed, " << s.tally.failed << " failed" << std::endl;
  std::cout << "shamble web: " << s.loop->stats().text() << std::endl;
  page::ended(status, s.steps ? s.tally.passed : 0, s.steps ? s.tally.failed : 0);
}

// Whether the run goes on after a frame whose tick said `ticked`. A scenario that makes the game quit
// (its back key on the menu) still has its steps to finish, as `shamble run` would.
bool goesOn(Session& s, bool ticked) {
  return ticked || (s.steps && s.app->quitRequested && !s.steps->finished());
}

void frame(void*) {
  Session& s = *session;
  if (s.ended) return;
  // A scenario's screen is the picture's size, as its positions and the layout expect.
  if (s.script)
    page::fitCanvas(s.script->screenWidth > 0 ? s.script->screenWidth : 1280,
                    s.script->screenHeight > 0 ? s.script->screenHeight : 720);
  else
    page::fitCanvas();
  // A scenario says its own insets (its "safeArea" steps); a player's phone says them through the page.
  if (!s.script) s.app->setSafeAreaInsets(page::safeInsets(*s.display));
  const double now = emscripten_get_now() / 1000.0;
  const double interval = s.lastFrame > 0 ? now - s.lastFrame : 0;
  double dt = interval > 0 ? std::min(interval, kLongestFrame) : 1.0 / 60;
  s.lastFrame = now;
  int status = 0;
  if (s.script && !s.paced) {
    // A scenario goes as fast as the page allows: frames without a picture for most of the animation
    // frame, then one with it. Its frames keep their own lengths (the player's steps say them).
    dt = s.script->frameTime;
    while (emscripten_get_now() / 1000.0 - now < kScriptBudget)
      if (!goesOn(s, s.loop->tick(dt, 0, s.settings, status, false))) {
        if (status == 0 && s.tally.failed > 0) status = 1;
        end(s, status);
        return;
      }
  }
  const bool goOn = goesOn(s, s.loop->tick(dt, s.script ? 0 : interval, s.settings, status));
  if (s.backHeld) {
    host::feedKey(*s.app, "Escape", false);
    s.backHeld = false;
  }
  if (!goOn) {
    if (status == 0 && s.steps && s.tally.failed > 0) status = 1;
    end(s, status);
  }
}

int start(int argc, char** argv) {
  std::string scene, scriptFile;
  bool paced = false, trace = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--script" && i + 1 < argc)
      scriptFile = argv[++i];
    else if (a == "--paced")
      paced = true;
    else if (a == "--trace")
      trace = true;  // the engine's events one a line, as `shamble run --trace` prints them
    else
      scene = a;
  }
  auto* s = new Session();  // lives as long as the page
  session = s;
  s->paced = paced;
  auto fail = [&](const std::string& text, int status) {
    std::cerr << text << std::endl;
    page::failed(text);
    return status;
  };
  if (!scriptFile.empty()) {
    try {
      s->script = script::ScenarioFile::read(scriptFile);
    } catch (const script::Malformed& m) {
      return fail(scriptFile + ": " + m.where + ": " + m.reason, 2);
    }
  }
  engine::AppConfig config;
  config.dataDir = page::dataFolder();
  config.seed = s->script ? s->script->seed : 1;
  std::string error;
  s->app = host::makeApp(config, kContent, &error);
  if (!s->app) return fail(error, 1);
  engine::App& app = *s->app;
  app.platform = page::isTouchDevice() ? "Android" : "Desktop";
  app.setLogSink([](const std::string& line) {
    std::cout << line << std::endl;
    page::logLine(line);
  });
  if (trace) app.setTraceSink([](const std::string& line) { std::cout << line << std::endl; });
  if (s->script) {
    try {
      s->script->prepare(app);
    } catch (const script::Malformed& m) {
      return fail(scriptFile + ": " + m.where + ": " + m.reason, 2);
    }
    s->steps = std::make_unique<script::StepPlayer>(scriptFile, app, s->script->frameTime);
  }
  host::IdMap& ids = s->steps ? s->steps->ids() : s->ids;
  engine::Value sceneValue =
      scene.empty() && s->script ? s->script->scene() : engine::Value(chooseScene(app, scene));
  if (!host::loadScene(app, sceneValue, ids, &error)) return fail(error, 1);

  int width = 0, height = 0;
  page::canvasCssSize(width, height);
  s->display = engine::render::Display::open({"Shamble", width, height, false, true}, &error);
  if (!s->display) return fail(error, 2);
  s->renderer = engine::render::Renderer::create(kFont, &error);
  if (!s->renderer) return fail(error, 2);
  if (!s->renderer->shadowMapError().empty())
    std::cerr << "warning: blob shadows only: " << s->renderer->shadowMapError() << std::endl;
  std::string warning;
  s->audio.open(&warning);  // the browser lets it sound after the first touch
  if (!warning.empty()) std::cerr << "warning: " << warning << std::endl;
  if (s->steps) s->steps->begin(s->script->steps(), s->tally);
  s->loop = std::make_unique<PlayLoop>(app, *s->display, *s->renderer, s->audio, s->steps.get());
  s->settings.fixedFrameTime = s->script ? s->script->frameTime : 1.0 / 60;
  page::started();
  // 0: at the browser's animation frames; false: main returns and the page lives on.
  emscripten_set_main_loop_arg(frame, nullptr, 0, false);
  return 0;
}

}  // namespace

// What the page calls (site/page.js).
extern "C" {

/// The page was hidden (a call, another app, the screen locked): held input is let go, a level pauses
/// as its pause button does, and the data folder goes to the browser's storage.
EMSCRIPTEN_KEEPALIVE void shamble_page_hidden() {
  if (session && session->loop && !session->ended) session->loop->leave();
  page::persist();
}

/// The page's WebGL context was lost (the GPU reset, the phone short of memory): a level pauses, as when
/// the page is hidden, until the browser gives the context back.
EMSCRIPTEN_KEEPALIVE void shamble_context_lost() {
  if (session && session->loop && !session->ended) session->loop->leave();
}

/// The browser gave the context back, empty: a new renderer, and the scene's models and pictures made
/// again in it. False (the page then starts again) when it cannot be made.
EMSCRIPTEN_KEEPALIVE int shamble_context_restored() {
  if (!session || !session->loop) return 0;
  std::string error;
  std::unique_ptr<engine::render::Renderer> renderer = engine::render::Renderer::create(kFont, &error);
  if (!renderer) {
    std::cerr << "cannot draw again: " << error << std::endl;
    return 0;
  }
  session->loop->replaceRenderer(*renderer);
  // The old renderer's names belong to the lost context; deleting them there does nothing.
  session->renderer = std::move(renderer);
  return 1;
}

/// The page is back: the next frame counts as a short one, whatever time passed.
EMSCRIPTEN_KEEPALIVE void shamble_page_shown() {
  if (session) session->lastFrame = 0;
}

/// The phone's back button (the browser's back navigation): the game's back key, down and up.
EMSCRIPTEN_KEEPALIVE void shamble_back() {
  if (!session || !session->app) return;
  host::feedKey(*session->app, "Escape", true);
  session->backHeld = true;  // let go after the next frame
}

/// The save import of the page: `bytes` must read as a save (as the game reads one at its start); then
/// the save now in the data folder is kept as savedData.gd.before-import and these bytes, unchanged,
/// become the save. {"ok": true} or {"error": why}; the page stores the folder and starts again.
EMSCRIPTEN_KEEPALIVE const char* shamble_import_save(const unsigned char* bytes, int size) {
  static std::string text;
  const std::string data = page::dataFolder();
  const std::filesystem::path candidate = "/tmp/import.gd", save = game::saveFilePath(data);
  std::string error, content(reinterpret_cast<const char*>(bytes), size_t(std::max(size, 0)));
  std::error_code ec;
  bool reads = engine::writeFileAtomically(candidate, content, &error);
  if (reads) {
    auto slots = game::loadSaveFile(candidate);
    if (!slots) error = slots.error(), reads = false;
  }
  if (!reads) {
    std::filesystem::remove(candidate, ec);
    text = engine::Value{{"error", error}}.dump();
    return text.c_str();
  }
  std::filesystem::remove(candidate, ec);
  if (std::filesystem::exists(save, ec)) {
    std::filesystem::path before = save;
    before += ".before-import";
    std::filesystem::copy_file(save, before, std::filesystem::copy_options::overwrite_existing, ec);
  }
  if (!engine::writeFileAtomically(save, content, &error))
    text = engine::Value{{"error", error}}.dump();
  else
    text = engine::Value{{"ok", true}}.dump();
  return text.c_str();
}

/// Test hook: a scenario path's value now ("PlayerHealth.kill", "Scene.name"), as JSON text;
/// {"error": why} when it cannot be read. The returned text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* shamble_read(const char* path) {
  static std::string text;
  if (!session || !session->app) return "{\"error\": \"the game has not started\"}";
  script::Paths paths(*session->app, hookIds(*session));
  script::Read r = paths.read(path);
  engine::Value out = r.ok ? engine::Value{{"value", r.value}} : engine::Value{{"error", r.why}};
  text = out.dump();
  return text.c_str();
}

/// Test hook: writes the save from slots as `shamble save show` prints them (a JSON array of six), through
/// the game's writer and the durable write, as the game saves. {"ok": true} or {"error": why}.
EMSCRIPTEN_KEEPALIVE const char* shamble_write_save(const char* slots) {
  static std::string text;
  if (!session || !session->app) return "{\"error\": \"the game has not started\"}";
  std::string error;
  engine::Value parsed = engine::Value::parse(slots, nullptr, false);
  if (parsed.is_discarded()) return "{\"error\": \"the slots are not JSON\"}";
  text = host::writeSave(*session->app, parsed, &error) ? engine::Value{{"ok", true}}.dump()
                                                        : engine::Value{{"error", error}}.dump();
  return text.c_str();
}

/// Test hook: where an object or widget is on the page, in CSS pixels of the page, as the scenario
/// steps' "over" finds it: {"x": X, "y": Y}, or {"error": why}.
EMSCRIPTEN_KEEPALIVE const char* shamble_where(const char* path) {
  static std::string text;
  if (!session || !session->app) return "{\"error\": \"the game has not started\"}";
  script::Paths paths(*session->app, hookIds(*session));
  script::Target target = paths.resolve(path);
  // A component stands for its object, as in a scenario's "over".
  engine::SceneObject* object = dynamic_cast<engine::SceneObject*>(target.object);
  if (auto* component = dynamic_cast<engine::Component*>(target.object)) object = &component->object();
  if (!object) {
    text = engine::Value{{"error", target.why.empty() ? std::string(path) + " names no object" : target.why}}
               .dump();
    return text.c_str();
  }
  std::string why;
  std::optional<engine::Vec2> at = host::screenPointOf(*session->app, *object, &why);
  if (!at) {
    text = engine::Value{{"error", why}}.dump();
    return text.c_str();
  }
  engine::Vec2 css = page::pictureToPage(*at, *session->display);
  text = engine::Value{{"x", css.x}, {"y", css.y}}.dump();
  return text.c_str();
}

/// Test hook: the point of the game's picture at fractions `fx`, `fy` of its width and height, in CSS
/// pixels of the page: {"x": X, "y": Y}.
EMSCRIPTEN_KEEPALIVE const char* shamble_page_point(double fx, double fy) {
  static std::string text;
  if (!session || !session->display) return "{\"error\": \"the game has not started\"}";
  const engine::render::Rect picture = page::pictureOf(*session->display);
  engine::Vec2 css = page::pictureToPage({float(fx) * picture.w, float(fy) * picture.h}, *session->display);
  text = engine::Value{{"x", css.x}, {"y", css.y}}.dump();
  return text.c_str();
}

/// Test hook: the frame figures so far, as JSON ({"frames", "fps", "slowestFps", "slowestFrom",
/// "simulationMs", "drawingMs", "worldScale", "scaleMin", "scaleMedian", "text"}).
EMSCRIPTEN_KEEPALIVE const char* shamble_figures() {
  static std::string text;
  if (!session || !session->loop) return "{}";
  // The page's frames as the player sees them: each as long as the interval since the one before.
  const FrameStats& stats = session->loop->stats();
  const FrameSummary f = stats.summary();
  text = engine::Value{{"frames", f.frames},
                       {"fps", f.fpsMedian},
                       {"slowestFps", f.fpsSlowest},
                       {"slowestFrom", f.slowestFrom},
                       {"simulationMs", f.simulationMs},
                       {"drawingMs", f.drawingMs},
                       {"worldScale", session->renderer->worldScale()},
                       {"scaleMin", f.scaleMin},
                       {"scaleMedian", f.scaleMedian},
                       {"text", stats.text()}}
             .dump();
  return text.c_str();
}

}  // extern "C"

}  // namespace app::web

int main(int argc, char** argv) {
  return app::web::start(argc, argv);
}
