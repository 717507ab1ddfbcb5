#pragma once
// A level camera that follows its target along x in the physics step, through its own rigid body,
// and only while a walk button is held: it snaps onto the target when close, else chases it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class ButtonHandler;

class CameraMan : public engine::Component {
  SHAMBLE_COMPONENT(CameraMan)

 public:
  engine::Ref<engine::Transform> cameraTarget;
  engine::Ref<ButtonHandler> buttonHandler;
  float cameraSpeed = 20;  ///< chase speed, units per second
  float playerSpeed = 10;  ///< read by nothing; kept for the level designers

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  void PlayerRightSide();
  void PlayerLeftSide();
  void CameraToTargetPosition();
  void HorizontalMove(float h, float speed);

  engine::Ref<engine::Rigidbody> rb;
  engine::Vec3 movement;
  float limiter = 0.2f;  ///< snap tolerance along x
  float cameraMov = 0;
};

}  // namespace game
