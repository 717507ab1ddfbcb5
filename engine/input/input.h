#pragma once
// The input of a world: an InputSystem holds the InputState that the host feeds, and ages it at the
// end of every frame; the game reads it through the static Input functions, which look at the
// current app's world.
//
//   host:  world.system<engine::InputSystem>()->state().pointerDown({640, 360}); world.step(dt);
//   game:  if (engine::Input::getMouseButtonDown(0)) ... engine::Input::mousePosition() ...
#include <string_view>

#include "engine/core/world.h"
#include "engine/input/input_state.h"

namespace engine {

class InputSystem : public WorldSystem {
 public:
  InputState& state() { return state_; }
  const InputState& state() const { return state_; }

  /// Last of the frame: the phases the game saw this frame age for the next.
  void endFrame(World&) override { state_.endFrame(); }

 private:
  InputState state_;
};

/// Adds the InputSystem to a world (once; later calls return the one there is).
InputSystem& installInput(World& world);

/// Reading the current app's input during a frame. Without an app or an InputSystem every query
/// reads as nothing pressed.
struct Input {
  static const InputState& state();
  static int touchCount() { return state().touchCount(); }
  /// A copy: the list changes between frames.
  static Touch getTouch(int index) { return state().getTouch(index); }
  static bool getMouseButton(int button) { return state().getMouseButton(button); }
  static bool getMouseButtonDown(int button) { return state().getMouseButtonDown(button); }
  static bool getMouseButtonUp(int button) { return state().getMouseButtonUp(button); }
  static Vec2 mousePosition() { return state().mousePosition(); }
  static bool getKey(std::string_view name) { return state().getKey(name); }
  static bool getKeyDown(std::string_view name) { return state().getKeyDown(name); }
  static bool getKeyUp(std::string_view name) { return state().getKeyUp(name); }
};

}  // namespace engine
