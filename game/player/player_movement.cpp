// Walking along the street and facing the walking direction.
#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/player/player_controll.h"
#include "game/progress/player_health.h"

namespace game {

// The HUD shows the body's x plus this as metres walked.
constexpr float kDistanceOffset = 1.11f;

void PlayerControll::HorizontalMove(float h) {
  if (!canMove) return;
  if (hMov != 0 && rb && myTransform) {
    movement =
        engine::Vec3(h, 0, 0).normalized() * runSpeed * static_cast<float>(world().time().fixedDeltaTime);
    rb->movePosition(myTransform->position() + movement);
  }
  if (anim) anim->setBool("IsMove", h != 0);
}

void PlayerControll::Direction(float h) {
  if (!canMove || h == 0) return;
  transform().setEulerAngles({0, h > 0 ? 90.0f : -90.0f, 0});
  // Truncated toward zero: x = -2.5 reports -1.
  if (playerHealth)
    playerHealth->UpdateDistance(static_cast<int>(transform().position().x + kDistanceOffset));
}

}  // namespace game
