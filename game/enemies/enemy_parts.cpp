/*
 * Holds the small helpers that enemy kinds share for finding the player, switching the ragdoll,
 * rolling for a gift, measuring distance and checking an enemy's parts. They keep no state between
 * calls. The look-ups answer a missing object with null or infinity, so a caller must test the
 * result before using it.
 */
#include "game/enemies/enemy_parts.h"

#include <limits>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/progress/player_health.h"

namespace game::enemy {

engine::Transform* findPlayerBody(engine::World& world) {
  engine::SceneObject* body = world.findWithTag("PlayerBody");
  return body ? &body->transform() : nullptr;
}

PlayerHealth* playerHealthOf(const engine::Ref<engine::Transform>& playerBody) {
  // The reference is resolved at each call, so a body that has gone since the last one yields null
  // here.
  engine::Transform* body = playerBody.get();
  return body ? body->object().getComponentInParent<PlayerHealth>() : nullptr;
}

void setBodiesKinematic(engine::SceneObject& root, bool kinematic) {
  for (engine::Rigidbody* body : root.getComponentsInChildren<engine::Rigidbody>(true))
    body->isKinematic = kinematic;
}

int16_t rollGift(int16_t possibility) {
  if (possibility <= 0) return 0;  // an empty range rolls nothing
  // The upper end is exclusive: a possibility of 4 gives 0 to 3, one chance in four of the winning
  // 1, while a possibility of 1 can give only 0.
  return int16_t(engine::App::current().random().range(0, int(possibility)));
}

float distanceBetween(const engine::Ref<engine::Transform>& a, const engine::Ref<engine::Transform>& b) {
  engine::Transform* from = a.get();
  engine::Transform* to = b.get();
  // Infinity fails any test for being near, so an enemy without a player's body neither wakes nor
  // bites.
  if (!from || !to) return std::numeric_limits<float>::infinity();
  return (to->position() - from->position()).length();
}

void requireOwnParts(const engine::SceneObject& enemy, const engine::Problems& report) {
  if (!enemy.getComponent<engine::NavMeshAgent>()) report("", "the enemy's object needs a NavMeshAgent");
  if (!enemy.getComponent<engine::Animator>()) report("", "the enemy's object needs an Animator");
  if (!enemy.getComponent<engine::AudioSource>())
    report("", "the enemy's object needs an AudioSource for its growl");
  if (enemy.getComponentsInChildren<engine::Rigidbody>(true).empty())
    report("", "the enemy needs rigid bodies on its body parts for its ragdoll");
  if (enemy.getComponentsInChildren<engine::Collider>(true).empty())
    report("", "the enemy needs colliders on its body parts to be hit");
}

}  // namespace game::enemy
