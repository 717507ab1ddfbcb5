#pragma once
// The main menu's camera (the object tagged "MainCamera"): it asks for the menu's frame rate, lets its
// animation controller play the intro flight once the splash has enabled it, and then rises slowly
// for as long as the menu stays open. It also makes the menu run at full speed and full volume,
// however the menu was entered (a level may leave paused and silent).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

class CameraMenuController : public engine::Component {
  SHAMBLE_COMPONENT(CameraMenuController)

 public:
  /// Height gained per second of scene time once the flight is over.
  static constexpr float kRisePerSecond = 0.085f;

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  /// Fits the camera's viewport to a 16:9 picture with bars; only scene data calls it.
  void CameraScreenInitialize();

  engine::Ref<engine::Transform> cameraTransform;
  engine::Vec3 cameraLerpPosition;
  engine::Ref<engine::Animator> anim;
  float lastY = 0;
};

}  // namespace game
