#pragma once
// The frame loop of a window: events in, a frame of the world, the picture out, sound, pacing.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/play/frame_pacer.h"
#include "app/play/frame_stats.h"
#include "app/play/sdl_input.h"
#include "app/play/world_scale.h"
#include "engine/audio/out/audio_out.h"
#include "engine/audio/sound_setting.h"
#include "engine/present/scene_draw.h"
#include "engine/present/sound_out.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"

namespace app {

namespace script {
class StepPlayer;
}
class SessionRecorder;

struct LoopSettings {
  int frames = 0;  ///< > 0: stop after this many frames, unpaced, each `fixedFrameTime` long
  double fixedFrameTime = 1.0 / 60;
  std::filesystem::path screenshot;
  bool passTimes = false;  ///< time each render pass (the statistics show them)
};

class PlayLoop {
 public:
  /// `script` (optional, begun): the steps of a scenario file, played before each frame.
  PlayLoop(engine::App& app, engine::render::Display& display, engine::render::Renderer& renderer,
           engine::audio::AudioOut& audio, script::StepPlayer* script);
  ~PlayLoop();
  /// Runs until the game or the window asks to quit (or the frame count is reached). Exit status.
  int run(const LoopSettings& settings);
  /// One frame of `dt` seconds, events first: for a host whose frames are driven from outside (the
  /// browser's animation frames). `interval` is the wall clock since the previous frame began, where the
  /// host's presenting does not wait for the screen: a frame that missed the screen's refresh counts as
  /// slow for the world's resolution. `draw` false runs the frame without making its picture (a script
  /// played faster than the screen shows). False when the run must end; `status` then says how.
  bool tick(double dt, double interval, const LoopSettings& settings, int& status, bool draw = true);
  /// The player left (the window or page hidden): whatever was held is let go and a level opens its
  /// pause menu, as the pause button does. The game waits for the player there.
  void leave();
  /// Draws with `renderer` from now on (the old one's GL context was lost and given back empty): the
  /// models and pictures are made again in it as the frames need them. The caller keeps it alive.
  void replaceRenderer(engine::render::Renderer& renderer);
  /// Frame by frame: lengths, busy time, draw scale (and render passes, when timed).
  const FrameStats& stats() const { return stats_; }
  /// What the voice budget did; null without sound.
  const engine::present::SoundFigures* soundFigures() const { return sound_ ? &sound_->figures() : nullptr; }
  /// Writes every frame's length to `recorder` (none: nothing recorded); frame lengths are then kept to
  /// the microsecond, so that a replay runs the very same frames.
  void setRecorder(SessionRecorder* recorder) { recorder_ = recorder; }
  /// Whether the main light's shadows may come from the shadow map (off: blob shadows always). The map
  /// costs a quarter to a third of a frame on a two-core software GL, so it is the player's choice.
  void allowShadowMap(bool allow);

 private:
  bool pumpEvents();
  PictureMapping mapping() const;
  bool frame(double dt, bool last, const LoopSettings& settings, int& status);
  void warnOnce();
  void changeSound(HostAction action);
  void followSoundSetting();
  /// After a frame was drawn: it goes into the statistics, `seconds` long as the player waited.
  void record(double seconds);
  /// The world's draw scale, and the shadows that go with it.
  void setWorldScale(float scale);
  /// Below this world scale the shadows are blobs, not the main light's shadow map.
  static constexpr float kShadowMapScale = 0.7f;
  bool shadowMap_ = false;

  engine::App& app_;
  engine::render::Display& display_;
  engine::render::Renderer* renderer_;
  script::StepPlayer* script_;
  SessionRecorder* recorder_ = nullptr;
  SdlInput input_;
  std::unique_ptr<engine::present::SceneDraw> draw_;
  std::unique_ptr<engine::present::SoundOut> sound_;
  engine::SoundSetting soundSetting_;
  engine::render::DrawList list_;
  FramePacer pacer_;
  FrameStats stats_;
  FrameRecord frame_;  ///< the frame being made
  WorldScaleGovernor worldScale_;
  bool counted_ = false;
  double interval_ = 0;  // the frame's wall-clock interval, where the host measures it
  bool drawThisFrame_ = true;
  int vsync_ = -1;
  bool vsyncActive_ = false;
  bool controlsWarned_ = false;
};

}  // namespace app
