#include "app/play/play_loop.h"

#include <SDL2/SDL.h>
#include <sys/resource.h>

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

// What the process has run on every core, its own threads and the GL driver's: a frame's cost that
// a busy machine changes far less than its wall-clock time.
double processorSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

}  // namespace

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
  frame_ = FrameRecord{};
  PictureMapping m = mapping();
  app_.setScreenSize(int(m.picture.w), int(m.picture.h));

  auto t0 = Clock::now();
  const double processor0 = processorSeconds();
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
  frame_.simulation = static_cast<float>(std::chrono::duration<double>(t1 - t0).count());

  followSoundSetting();
  if (sound_) sound_->afterFrame();
  if (!drawThisFrame_) return !app_.quitRequested;  // not a frame the player sees: not counted
  draw_->build(app_.world(), list_);
  renderer_->render(list_, m.picture, int(m.drawableWidth), int(m.drawableHeight));
  if (last && !settings.screenshot.empty()) {
    std::string error;
    if (!engine::render::savePng(settings.screenshot,
                                 renderer_->readPixels(int(m.drawableWidth), int(m.drawableHeight)),
                                 &error)) {
      std::cerr << "cannot write the screenshot: " << error << "\n";
      status = 1;
    }
  }
  const engine::render::RenderStats& drawn = renderer_->stats();
  frame_.scale = drawn.worldScale;
  frame_.passes = drawn.passSeconds;
  frame_.drawCalls = drawn.drawCalls, frame_.meshesInView = drawn.meshesInView;
  frame_.lightsInView = drawn.lightsInView;
  auto t2 = Clock::now();
  display_.present();
  if (settings.passTimes) frame_.present = static_cast<float>(since(t2));
  frame_.busy = static_cast<float>(since(t0));
  frame_.processor = static_cast<float>(processorSeconds() - processor0);
  // Dynamic resolution, while playing: the world is drawn smaller only while frames keep running
  // past what 60 a second allows, and back at full size when they have room; the interface stays
  // sharp. Counted runs draw the full picture always, so that their pictures are the same every time.
  if (!counted_) {
    worldScale_.frameTook(frame_.busy, interval_);
    setWorldScale(worldScale_.scale());
  }
  warnOnce();
  return !app_.quitRequested;
}

void PlayLoop::record(double seconds) {
  frame_.seconds = static_cast<float>(seconds);
  stats_.add(frame_);
}

bool PlayLoop::tick(double dt, double interval, const LoopSettings& settings, int& status, bool draw) {
  interval_ = interval;
  if (!pumpEvents()) return false;
  drawThisFrame_ = draw;
  const auto start = Clock::now();
  const bool goOn = frame(dt, false, settings, status);
  // As the player waited for it: from the previous frame's start where the host measures that.
  if (draw) record(interval > 0 ? interval : since(start));
  drawThisFrame_ = true;
  if (!goOn) return false;
  return !(script_ && script_->finished());
}

void PlayLoop::setWorldScale(float scale) {
  renderer_->setWorldScale(scale);
  // Far below full size the device is struggling: the shadows fall back to the cheap blobs there.
  renderer_->setShadowQuality(shadowMap_ && scale >= kShadowMapScale ? engine::render::ShadowQuality::Map
                                                                     : engine::render::ShadowQuality::Blobs);
}

void PlayLoop::allowShadowMap(bool allow) {
  shadowMap_ = allow;
  setWorldScale(renderer_->worldScale());
}

void PlayLoop::replaceRenderer(engine::render::Renderer& renderer) {
  const float scale = renderer_->worldScale();
  renderer_ = &renderer;
  setWorldScale(scale);
  draw_ = std::make_unique<engine::present::SceneDraw>(renderer);
}

void PlayLoop::leave() {
  input_.releaseAll(app_);
  input_.pause(app_);
}

int PlayLoop::run(const LoopSettings& settings) {
  const bool counted = settings.frames > 0;
  counted_ = counted;
  setWorldScale(1);
  renderer_->setPassTiming(settings.passTimes);
  stats_.setPassesTimed(settings.passTimes);
  int status = 0;
  auto start = Clock::now(), lastEnd = start;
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
    const bool goOn = frame(dt, last, settings, status) && !(script_ && script_->finished() && !counted);
    if (goOn && !counted)
      dt = vsyncActive_ ? pacer_.finishFrameUnpaced() : pacer_.finishFrame(app_.targetFrameRate);
    // The frame as the player waited for it: from the end of the one before, pacing included.
    const auto end = Clock::now();
    record(std::chrono::duration<double>(end - lastEnd).count());
    lastEnd = end;
    if (!goOn) break;
  }
  stats_.setRunSeconds(since(start));
  if (counted && stats_.frames() < settings.frames && status == 0) {
    std::cerr << "the run ended after " << stats_.frames() << " of " << settings.frames << " frames"
              << (settings.screenshot.empty() ? "" : ": no screenshot") << "\n";
    status = 1;
  }
  if (script_ && script_->tally().failed > 0 && status == 0) status = 1;
  return status;
}

}  // namespace app
