#pragma once
// The desktop player: a window over SDL2 and OpenGL 3.3 that runs the game in real time.
#include <filesystem>
#include <string>

#include "engine/core/app.h"

namespace app {

struct PlayOptions {
  std::string scene;  ///< a scene of the build list by name; empty: the first one (the main menu)
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;     ///< empty: a fresh temporary folder, removed at the end
  int frames = 0;                    ///< > 0: run this many frames, write `screenshot`, exit
  std::filesystem::path screenshot;  ///< PNG of the last frame (with `frames`)
  std::filesystem::path script;      ///< a scenario file whose steps drive the input (with `frames`)
  std::filesystem::path record;      ///< write the session down here as a scenario file (SessionRecorder)
  std::filesystem::path stats;       ///< write the closing line's figures here as JSON
  bool passTimes = false;            ///< time each render pass (slows the frame a little)
  int width = 1280, height = 720;
  bool fullscreen = false, mute = false;
  bool shadowMap = false;         ///< the main light's shadows from a shadow map (default: blob shadows)
  engine::ScreenInsets safeArea;  ///< the screen's unsafe edges, as a phone reports them (none by default)
};

/// Exit status: 0 after a normal end, 1 for a broken scene or content (the checker's messages are
/// printed before any window opens) or a failed screenshot, 2 when no window can be opened.
int runPlay(const PlayOptions& options);

}  // namespace app
