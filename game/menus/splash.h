#pragma once
// The opening picture of the app: on the main menu's first visit it shows for 5 seconds, then the menu
// camera's intro flight starts and the menu appears. A later visit (10 seconds or more after launch)
// skips it and shows the menu at once.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class SceneObject;
}

namespace game {

class Splash : public engine::Component {
  SHAMBLE_COMPONENT(Splash)

 public:
  /// The main menu's interface object, activated when the splash closes or is skipped.
  engine::Ref<engine::SceneObject> menu;

  /// The app's running time below which entering the menu counts as its first visit.
  static constexpr double kFirstVisitSeconds = 10;

 protected:
  void start() override;
  void update() override;

 private:
  void FadeAlpha();
  void CloseSplash();
  void startCameraFlight();

  bool isAplha = false;
  bool showSplash = false;
};

}  // namespace game
