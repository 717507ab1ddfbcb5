#pragma once
// For tests that open real windows. The display system comes up once for the whole run: bringing it up
// and down for every window would load and unload the system's GL and sound libraries each time, and
// what they keep at load time would then read as leaked.
//
// Where there is no display the window tests skip themselves, unless SHAMBLE_REQUIRE_WINDOW is set to
// anything but 0: then they fail. ctest sets it when it runs them under a virtual X server and
// scripts/test always does, so that a window or GL set-up that breaks there shows as a failure, not as
// a green run of skipped tests.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace engine::render::testing {

class DisplaySystem : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
      error() = "neither DISPLAY nor WAYLAND_DISPLAY is set";
      return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error() = SDL_GetError();
      return;
    }
    // With no display SDL falls back to drawing where nobody sees it, which the game's window refuses
    // unless that driver was asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
      error() = "SDL fell back to its " + driver + " driver";
      return;
    }
    up() = true;
  }
  /// Whether windows can open in this run, and why not.
  static bool& up() {
    static bool value = false;
    return value;
  }
  static std::string& error() {
    static std::string why;
    return why;
  }
};
inline const auto* const kDisplaySystem = ::testing::AddGlobalTestEnvironment(new DisplaySystem);

inline bool windowRequired() {
  const char* v = std::getenv("SHAMBLE_REQUIRE_WINDOW");
  return v && *v && std::string(v) != "0";
}

inline bool displayUp() {
  return DisplaySystem::up();
}

inline std::string noDisplay() {
  return "no display to open a window on (" + DisplaySystem::error() +
         "); run under xvfb-run, or with SDL_VIDEODRIVER=offscreen";
}

}  // namespace engine::render::testing

/// First thing in a window test's SetUp (or body): with no display, skips the test, or fails it where
/// a window is required.
#define SHAMBLE_NEEDS_DISPLAY()                                                                       \
  do {                                                                                                \
    if (!::engine::render::testing::displayUp()) {                                                    \
      if (::engine::render::testing::windowRequired())                                                \
        GTEST_FAIL() << ::engine::render::testing::noDisplay() << " (SHAMBLE_REQUIRE_WINDOW is set)"; \
      GTEST_SKIP() << ::engine::render::testing::noDisplay();                                         \
    }                                                                                                 \
  } while (false)
