#pragma once
// Keyboard help for a level: keys that do what the on-screen buttons do, by calling the same
// operations of the level's ButtonHandler. A scene without a ButtonHandler (the menu) ignores them.
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

enum class ControlKey { WalkLeft, WalkRight, ChangeWeapon, Pause };

class ControlKeys {
 public:
  /// A key went down (key repeats must not come here).
  void press(engine::World& world, ControlKey key);
  void release(engine::World& world, ControlKey key);
  /// Opens the level's pause menu unless it shows already or time stands still (the game-over pause).
  void pause(engine::World& world);
  /// Why the last call could not reach the game, or empty. Useful in a warning, once.
  const std::string& problem() const { return problem_; }

 private:
  void call(engine::World& world, const std::vector<const char*>& operations);
  void walk(engine::World& world);
  void togglePause(engine::World& world);
  bool pauseMenuShows(engine::World& world);

  int leftHeld_ = 0, rightHeld_ = 0;
  std::string problem_;
};

}  // namespace app
