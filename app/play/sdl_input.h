#pragma once
// SDL's mouse, touch and key events as the game's input: the left button and the first touch are the
// primary pointer, fingers feed the touch list, Escape is the back key, letters reach the game, and
// the keyboard help keys call the level's buttons.
#include <cstdint>
#include <map>

#include "app/play/control_keys.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"

union SDL_Event;

namespace engine {
class App;
}

namespace app {

/// Where the game's picture sits in the window: window coordinates (mouse) to picture pixels.
struct PictureMapping {
  float windowWidth = 1, windowHeight = 1;      ///< window size in screen coordinates
  float drawableWidth = 1, drawableHeight = 1;  ///< the same in pixels (larger on high-density screens)
  engine::render::Rect picture;                 ///< in drawable pixels
  engine::Vec2 toPicture(engine::Vec2 window) const;
};

enum class HostAction { None, Quit, ToggleFullscreen, ToggleMute, VolumeDown, VolumeUp };

class SdlInput {
 public:
  SdlInput();
  /// Before a frame's events: ends the one-frame press that a wheel turn makes.
  void beginEvents(engine::App& app);
  HostAction handle(engine::App& app, const SDL_Event& event, const PictureMapping& mapping);
  /// The window lost the keyboard and mouse: whatever was held is let go.
  void releaseAll(engine::App& app);
  /// A level's pause menu opens, as the pause button opens it (nothing when it shows or time stands still).
  void pause(engine::App& app);
  const ControlKeys& controls() const { return controls_; }

 private:
  void key(engine::App& app, const SDL_Event& event, bool down);
  int fingerIndex(std::int64_t sdlFinger, bool allocate);

  ControlKeys controls_;
  std::map<std::int64_t, int> fingers_;  // SDL's finger ids to our small finger numbers
  std::map<int, engine::Vec2> fingerAt_;
  engine::Vec2 lastPointer_;
  bool pointerHeld_ = false, wheelPressed_ = false;
  std::map<int, bool> controlHeld_;  // by SDL key code
};

}  // namespace app
