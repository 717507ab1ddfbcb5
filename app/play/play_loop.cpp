#include "app/play/play_loop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/play/recorder.h"
#include "app/script/steps.h"
#include "engine/audio/audio_system.h"
#include "engine/render/letterbox.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

void PlayFigures::slowestWindow(int window, int& first, double& framesPerSecond) const {
  const int n = static_cast<int>(frameSeconds.size());
  window = std::max(1, std::min(window, n));
  first = 0, framesPerSecond = 0;
  if (n == 0) return;
  // A run of three windows or more leaves its first out: the scene's loading and warming up.
  const int from = n >= 3 * window ? window : 0;
  double sum = 0, worst = -1;
  for (int i = from; i < n; ++i) {
    sum += frameSeconds[i];
    if (i - from >= window) sum -= frameSeconds[i - window];
    if (i + 1 - from >= window && sum > worst) worst = sum, first = i + 1 - window;
  }
  framesPerSecond = worst > 0 ? window / worst : 0;
}

std::string PlayFigures::text() const {
  char line[300];
  double perFrame = frames > 0 ? 1000.0 / frames : 0;
  int first = 0;
  double slowest = 0;
  slowestWindow(60, first, slowest);
  std::snprintf(line, sizeof line,
                "%d frames, %.1f frames a second; per frame %.2f ms simulation, %.2f ms drawing; "
                "slowest 60 frames (from frame %d) %.1f frames a second",
                frames, seconds > 0 ? frames / seconds : 0.0, simulationSeconds * perFrame,
                drawingSeconds * perFrame, first, slowest);
  return line;
}

PlayLoop::PlayLoop(engine::App& app, engine::render::Display& display, engine::render::Renderer& renderer,
                   engine::audio::AudioOut& audio, script::StepPlayer* script)
    : app_(app),
      display_(display),
      renderer_(&renderer),
      script_(script),
      draw_(std::make_unique<engine::present::SceneDraw>(renderer)) {
  if (auto* system = app.world().system<engine::AudioSystem>())
    sound_ = std::make_unique<engine::present::SoundOut>(app.world(), *system, audio);
  soundSetting_ = engine::SoundSetting::read(app.settings());
  if (sound_) sound_->setPlayerVolume(soundSetting_.volume / 100.0f, soundSetting_.muted);
}

PlayLoop::~PlayLoop() = default;

PictureMapping PlayLoop::mapping() const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  display_.windowSize(ww, wh);
  display_.drawableSize(dw, dh);
  PictureMapping m;
  m.windowWidth = float(ww), m.windowHeight = float(wh), m.drawableWidth = float(dw),
  m.drawableHeight = float(dh);
  m.picture = engine::render::fitPicture(dw, dh, engine::render::windowPictureAspect(dw, dh));
  return m;
}

// False when the window or the user asks to quit.
bool PlayLoop::pumpEvents() {
  input_.beginEvents(app_);
  PictureMapping m = mapping();
  SDL_Event e;
  bool keepGoing = true;
  while (SDL_PollEvent(&e)) {
    HostAction action = input_.handle(app_, e, m);
    switch (action) {
      case HostAction::Quit:
        keepGoing = false;
        break;
      case HostAction::ToggleFullscreen:
        display_.setFullscreen(!display_.fullscreen());
        break;
      case HostAction::ToggleMute:
      case HostAction::VolumeDown:
      case HostAction::VolumeUp:
        changeSound(action);
        break;
      case HostAction::None:
        break;
    }
  }
  return keepGoing;
}

// The player's sound setting, kept in the settings store for the next run.
void PlayLoop::changeSound(HostAction action) {
  if (action == HostAction::ToggleMute) soundSetting_.toggleMute();
  if (action == HostAction::VolumeDown) soundSetting_.step(-engine::SoundSetting::kStep);
  if (action == HostAction::VolumeUp) soundSetting_.step(engine::SoundSetting::kStep);
  soundSetting_.write(app_.settings());
  if (sound_) sound_->setPlayerVolume(soundSetting_.volume / 100.0f, soundSetting_.muted);
  std::cout << soundSetting_.text() << "\n";
}

// The game's own settings page changes the setting in the store: the sound follows it at once.
void PlayLoop::followSoundSetting() {
  engine::SoundSetting stored = engine::SoundSetting::read(app_.settings());
  if (stored == soundSetting_) return;
  soundSetting_ = stored;
  if (sound_) sound_->setPlayerVolume(soundSetting_.volume / 100.0f, soundSetting_.muted);
}

void PlayLoop::warnOnce() {
  std::vector<std::string> lines = draw_->takeWarnings();
  if (sound_)
    for (auto& line : sound_->takeWarnings()) lines.push_back(line);
  if (!controlsWarned_ && !input_.controls().problem().empty()) {
    lines.push_back("keyboard help: " + input_.controls().problem());
    controlsWarned_ = true;
  }
  for (const std::string& line : lines) std::cerr << "warning: " << line << "\n";
}

// One frame: the game's, then its picture. False when the run must end (`status` says how).
bool PlayLoop::frame(double dt, bool last, const LoopSettings& settings, int& status) {
  PictureMapping m = mapping();
  app_.setScreenSize(int(m.picture.w), int(m.picture.h));

  auto t0 = Clock::now();
  if (script_ && !script_->finished()) {
    try {
      script_->beforeFrame();
    } catch (const script::Malformed& bad) {
      std::cerr << script_->label() << ": " << bad.where << ": " << bad.reason << "\n";
      status = 2;
      return false;
    }
  }
  // A recorded session's frames keep their recorded lengths when played again in the window.
  if (script_)
    if (auto length = script_->frameLength()) dt = *length;
  if (recorder_) dt = SessionRecorder::quantize(dt);
  app_.world().step(dt);
  if (recorder_) recorder_->endFrame(app_, dt);
  auto t1 = Clock::now();
  figures_.simulationSeconds += std::chrono::duration<double>(t1 - t0).count();

  followSoundSetting();
  if (sound_) sound_->afterFrame();
  if (!drawThisFrame_) {
    ++figures_.frames;
    return !app_.quitRequested;
  }
  draw_->build(app_.world(), list_);
  renderer_->render(list_, m.picture, int(m.drawableWidth), int(m.drawableHeight));
  if (last && !settings.screenshot.empty()) {
    std::string error;
    if (!engine::render::savePng(settings.screenshot,
                                 renderer_->readPixels(int(m.drawableWidth), int(m.drawableHeight)), &error)) {
      std::cerr << "cannot write the screenshot: " << error << "\n";
      status = 1;
    }
  }
  display_.present();
  figures_.drawingSeconds += since(t1);
  const double frameSeconds = since(t0);
  figures_.frameSeconds.push_back(static_cast<float>(frameSeconds));
  adaptWorldScale(frameSeconds, interval_);
  ++figures_.frames;
  warnOnce();
  return !app_.quitRequested;
}

// Dynamic resolution: the world is drawn smaller while frames run past what 60 a second allows, and
// back up to full size when they have room. The interface stays sharp at full size.
// Where the host measures the interval between frames (a browser, whose drawing goes on after the frame
// returns), a frame that missed the screen's refresh is slow too, and room needs an on-time frame.
void PlayLoop::adaptWorldScale(double frameSeconds, double interval) {
  constexpr double kBudget = 1.0 / 60, kRoom = 0.75 / 60, kMissed = 1.5 / 60, kOnTime = 1.2 / 60;
  const bool slow = frameSeconds > kBudget || interval > kMissed;
  const bool room = frameSeconds < kRoom && (interval <= 0 || interval < kOnTime);
  slowFrames_ = slow ? slowFrames_ + 1 : 0;
  fastFrames_ = room ? fastFrames_ + 1 : 0;
  float scale = renderer_->worldScale();
  if (slowFrames_ >= 2) {
    renderer_->setWorldScale(std::max(kMinWorldScale, scale * 0.9f));
    slowFrames_ = 0;
  } else if (fastFrames_ >= 30) {
    renderer_->setWorldScale(std::min(1.0f, scale * 1.05f));
    fastFrames_ = 0;
  }
}

bool PlayLoop::tick(double dt, double interval, const LoopSettings& settings, int& status, bool draw) {
  interval_ = interval;
  if (!pumpEvents()) return false;
  drawThisFrame_ = draw;
  const bool goOn = frame(dt, false, settings, status);
  drawThisFrame_ = true;
  if (!goOn) return false;
  return !(script_ && script_->finished());
}

void PlayLoop::replaceRenderer(engine::render::Renderer& renderer) {
  renderer.setWorldScale(renderer_->worldScale());
  renderer_ = &renderer;
  draw_ = std::make_unique<engine::present::SceneDraw>(renderer);
}

void PlayLoop::leave() {
  input_.releaseAll(app_);
  input_.pause(app_);
}

int PlayLoop::run(const LoopSettings& settings) {
  const bool counted = settings.frames > 0;
  int status = 0;
  auto start = Clock::now();
  double dt = counted ? settings.fixedFrameTime : 1.0 / pacedFrameRate(app_.targetFrameRate);
  for (int n = 0; !counted || n < settings.frames; ++n) {
    if (!pumpEvents()) break;
    // Counted runs go as fast as they can, so no waiting for the screen.
    // As engines do, a game that asks for vertical sync has its frames paced by the screen, not the target.
    int vsync = counted ? 0 : std::max(0, app_.vSyncCount);
    if (vsync != vsync_) {
      vsyncActive_ = vsync > 0 && (display_.setVSync(vsync) || display_.setVSync(1));
      if (vsync == 0) display_.setVSync(0);
      vsync_ = vsync;
    }
    bool last = counted && n + 1 == settings.frames;
    if (!frame(dt, last, settings, status)) break;
    if (script_ && script_->finished() && !counted) break;
    if (!counted) dt = vsyncActive_ ? pacer_.finishFrameUnpaced() : pacer_.finishFrame(app_.targetFrameRate);
  }
  figures_.seconds = since(start);
  if (counted && figures_.frames < settings.frames && status == 0) {
    std::cerr << "the run ended after " << figures_.frames << " of " << settings.frames << " frames"
              << (settings.screenshot.empty() ? "" : ": no screenshot") << "\n";
    status = 1;
  }
  if (script_ && script_->tally().failed > 0 && status == 0) status = 1;
  return status;
}

}  // namespace app
