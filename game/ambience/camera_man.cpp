/*
 * Moves a level camera along x toward its target in the physics step, leaving y and z alone. The
 * sign of the walk button picks one of two methods that run their tests in opposite order; each
 * can snap the transform onto the target or move the rigid body after it. Both share limiter,
 * which carries the snap tolerance chosen in one step into the next.
 */
#include "game/ambience/camera_man.h"

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/player/button_handler.h"

namespace game {

// Snap tolerances along x: wide after a snap, narrow while chasing (a little wider toward +x).
constexpr float kStartLimiter = 0.2f;
constexpr float kSnappedLimiter = 2;
constexpr float kChaseLimiterLeft = 0.2f;
constexpr float kChaseLimiterRight = 0.3f;

void CameraMan::start() {
  rb = getComponent<engine::Rigidbody>();
  limiter = kStartLimiter;
}

void CameraMan::fixedUpdate() {
  if (!buttonHandler || !cameraTarget) return;
  cameraMov = buttonHandler->move;
  if (cameraMov < 0) PlayerRightSide();
  if (cameraMov > 0) PlayerLeftSide();
}

// The player walks toward -x.
void CameraMan::PlayerRightSide() {
  // The test is one-sided: a target on the +x side snaps too, however far off. With the camera at
  // 10 and limiter 0.2, a target at 9.9 snaps since 9.9 > 9.8; the limiter of 2 then lets the next
  // step snap to anything above 7.9.
  if (cameraTarget->position().x > transform().position().x - limiter) {
    CameraToTargetPosition();
    limiter = kSnappedLimiter;
  }
  if (transform().position().x > cameraTarget->position().x) {
    HorizontalMove(cameraMov, cameraSpeed);
    limiter = kChaseLimiterLeft;
  }
}

// The player walks toward +x: the chase is asked for first, so a chase and a snap can share a step.
void CameraMan::PlayerLeftSide() {
  // The chase narrows limiter before the snap test below reads it, so the wide tolerance left by a
  // snap does not hold while the target is ahead on this side.
  if (transform().position().x < cameraTarget->position().x) {
    HorizontalMove(cameraMov, cameraSpeed);
    limiter = kChaseLimiterRight;
  }
  if (cameraTarget->position().x < transform().position().x + limiter) {
    CameraToTargetPosition();
    limiter = kSnappedLimiter;
  }
}

void CameraMan::CameraToTargetPosition() {
  engine::Vec3 p = transform().position();
  transform().setPosition({cameraTarget->position().x, p.y, p.z});
}

void CameraMan::HorizontalMove(float h, float speed) {
  // Normalizing keeps only the sign of h, so the length depends on speed alone: at 20 with a fixed
  // step of 0.02 s it is 0.4.
  movement = engine::Vec3(h, 0, 0).normalized() * speed * static_cast<float>(world().time().fixedDeltaTime);
  if (rb) rb->movePosition(transform().position() + movement);
}

void CameraMan::reflect(engine::TypeBuilder<CameraMan>& t) {
  t.field("cameraTarget", &CameraMan::cameraTarget)
      .field("rb", &CameraMan::rb, engine::Access::Private)
      .field("buttonHandler", &CameraMan::buttonHandler)
      .field("movement", &CameraMan::movement, engine::Access::Private)
      .field("cameraSpeed", &CameraMan::cameraSpeed)
      .field("playerSpeed", &CameraMan::playerSpeed)
      .field("limiter", &CameraMan::limiter, engine::Access::Private)
      .field("cameraMov", &CameraMan::cameraMov, engine::Access::Private)
      .op("PlayerRightSide", &CameraMan::PlayerRightSide)
      .op("PlayerLeftSide", &CameraMan::PlayerLeftSide)
      .op("CameraToTargetPosition", &CameraMan::CameraToTargetPosition)
      .op("HorizontalMove", &CameraMan::HorizontalMove)
      .validate([](const CameraMan& c, const engine::Problems& report) {
        if (!c.cameraTarget) report("cameraTarget", "must name the object the camera follows");
        if (!c.buttonHandler) report("buttonHandler", "must name the level's ButtonHandler");
        if (!c.getComponent<engine::Rigidbody>()) report("", "the camera moves through its own Rigidbody");
      });
}

}  // namespace game
