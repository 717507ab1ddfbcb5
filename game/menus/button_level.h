#pragma once
// Two small pieces of scene flow: ButtonLevel's button operations (load a scene by name, quit), and
// ExitGame, which leaves a level for the main menu when the back key goes down.
#include <string>

#include "engine/core/component.h"

namespace game {

class ButtonLevel : public engine::Component {
  SHAMBLE_COMPONENT(ButtonLevel)

 public:
  /// Starts loading the named scene and returns at once (no wait, no loading screen).
  void LoadScene(std::string sceneName);
  /// Quits the app.
  void ExitGame();
};

/// In every scene but the main menu: the back key loads the main menu (build index 0) at once,
/// without a loading screen and without saving the run.
class ExitGame : public engine::Component {
  SHAMBLE_COMPONENT(ExitGame)

 protected:
  void update() override;
};

}  // namespace game
