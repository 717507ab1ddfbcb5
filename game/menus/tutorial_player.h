#pragma once
// The one-time shooting tutorial of a level: the player stands frozen until touching a Monster6 (the
// tutorial's target, made blind and still two seconds in); then the hints go and the settings store
// remembers under "shoot_tutorial" that it is done, so it never shows again.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class SceneObject;
}

namespace game {

class Monster6;
class PlayerControll;

class TutorialPlayer : public engine::Component {
  SHAMBLE_COMPONENT(TutorialPlayer)

 public:
  static constexpr const char* kSettingsKey = "shoot_tutorial";
  /// How far the touch ray looks for the monster.
  static constexpr float kTouchRange = 100;

  engine::Ref<PlayerControll> playerControll;
  /// The tutorial's target monster.
  engine::Ref<Monster6> objectControl;
  /// The hint graphics shown during the tutorial (at least one).
  std::vector<engine::Ref<engine::SceneObject>> hints;

 protected:
  void awake() override;
  void update() override;

 private:
  void StartShowTutorial();
};

}  // namespace game
