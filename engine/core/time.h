#pragma once
// Game time and its relatives, in seconds. Game time stands still at time scale 0.
#include <cstdint>

namespace engine {

struct Time {
  /// Longest frame the game sees: a longer host frame (a stall, a breakpoint) is cut to this.
  static constexpr double kMaxFrame = 1.0 / 3.0;

  double time = 0;                  ///< game time since the app started (scaled)
  double deltaTime = 0;             ///< game time of this frame; the physics step inside physics steps
  double fixedDeltaTime = 0.02;     ///< length of one physics step
  double timeSinceLevelLoad = 0;    ///< game time since the active scene was loaded
  double unscaledTime = 0;          ///< unscaled time since the app started
  double unscaledDeltaTime = 0;     ///< unscaled length of this frame
  double realtimeSinceStartup = 0;  ///< host time since the app started (headless: equals unscaled time)
  double timeScale = 1;
  int64_t frameCount = 0;
  bool inPhysicsStep = false;
};

}  // namespace engine
