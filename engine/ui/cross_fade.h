#pragma once
// The cross-fade of a widget's alpha: from wherever it is toward a target over a duration, in game
// time (stands still at time scale 0) or in unscaled time (goes on while the game is paused). This
// alpha is kept apart from the widget colour's own alpha; what is drawn is their product.
namespace engine::ui {

class CrossFade {
 public:
  /// The cross-faded alpha, [0, 1]; 1 before any fade.
  float alpha() const { return alpha_; }
  float target() const { return to_; }
  bool running() const { return running_; }

  /// Starts a fade from the current alpha to `target` (clamped to [0, 1]) over `duration` seconds,
  /// replacing any fade in progress. A duration of 0 or less lands at once.
  void start(float target, float duration, bool ignoreTimeScale);
  /// Lets a frame pass: `deltaTime` of game time and `unscaledDeltaTime` of unscaled time (>= 0); the
  /// fade uses the one it was started with. Returns whether it is still running.
  bool advance(double deltaTime, double unscaledDeltaTime);

 private:
  float from_ = 1, to_ = 1, alpha_ = 1;
  double duration_ = 0, elapsed_ = 0;
  bool ignoreTimeScale_ = false;
  bool running_ = false;
};

}  // namespace engine::ui
