#pragma once
// A level camera that stays rigidly at a fixed x offset from the player after every update, its height
// and depth as they are, and pauses the game when the back key goes down. (An explosion shakes the
// picture, not the camera: see CameraShake.)
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class CameraMan2 : public engine::Component {
  SHAMBLE_COMPONENT(CameraMan2)

 public:
  engine::Ref<engine::SceneObject> player;
  engine::Ref<engine::SceneObject> pauseMenu;
  float cameraToRight = 0;  ///< how far the camera stays on the -x side of the player

 protected:
  void awake() override;
  void start() override;
  void lateUpdate() override;

 private:
  engine::Ref<engine::Transform> playerTransform;
};

}  // namespace game
