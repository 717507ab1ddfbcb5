/*
 * Wakes the helicopter when the player is near along x and ends the run when the player collides
 * with it. start switches the animator off, and update checks the distance at most five times a
 * second until it can switch it on. onCollisionEnter then triggers the flight, hides the player's
 * model and marks the player's health as cleared and dead. The validator checks the animator, its
 * controller and the colliders that these steps rely on.
 */
#include "game/enemies/helicopter_controller.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/progress/player_health.h"

namespace game {

void HelicopterController::start() {
  anim = getComponent<engine::Animator>();
  if (engine::SceneObject* player = world().findWithTag("Player")) playerTransform = &player->transform();
  myTransform = &transform();
  if (anim) anim->setEnabled(false);
}

void HelicopterController::update() {
  const float now = float(world().time().time);
  // updateRate begins at 0, so the first tick runs once game time is above 0.
  if (!(updateRate < now)) return;
  engine::Transform* player = playerTransform.get();
  // The difference is signed: a helicopter at x 100 wakes for a player beyond x 60, and also for
  // one at 120, where the difference is -20.
  if (player && myTransform && myTransform->position().x - player->position().x < kWakeDistance && anim)
    anim->setEnabled(true);  // never switched off again
  updateRate = now + kTickInterval;
}

void HelicopterController::onCollisionEnter(const engine::Collision& collision) {
  engine::SceneObject* other = collision.gameObject.get();
  if (!other || !other->compareTag("Player")) return;
  if (engine::Animator* a = anim.get()) {
    // Layer 1 holds the flight that takes the player, so it gets full weight before the trigger is
    // set.
    a->setLayerWeight(1, 1);
    a->setTrigger("IsFly");
  }
  PlayerHealth* health = other->getComponent<PlayerHealth>();
  // Set before isDead, so that code reacting to the death already finds the run marked as cleared.
  if (health) health->isClearAll = true;
  for (const char* name : kPlayerModel)
    for (const auto& child : other->children())
      if (child->name() == name) {
        child->setActive(false);
        // Only the first direct child of each name is hidden; a name with no match is passed over.
        break;
      }
  if (health) health->isDead = true;
}

namespace {
void checkHelicopter(const HelicopterController& h, const engine::Problems& report) {
  const engine::SceneObject& self = h.object();
  const auto* animator = self.getComponent<engine::Animator>();
  // Trigger and layers can be checked only once a controller with a definition is assigned; they
  // are the ones onCollisionEnter addresses by name and index.
  if (!animator) {
    report("", "the helicopter's object needs an Animator (trigger \"IsFly\", a layer 1)");
  } else if (const auto& controller = animator->controller(); controller && controller->def) {
    bool fly = false;
    for (const auto& p : controller->def->params)
      fly = fly || (p.name == "IsFly" && p.type == engine::anim::ParamType::Trigger);
    if (!fly) report("", "the helicopter's animation controller needs a trigger \"IsFly\"");
    if (controller->def->layers.size() < 2)
      report("", "the helicopter's animation controller needs a layer 1 (the flight that takes the player)");
  }
  bool solid = false;
  for (engine::Collider* c : self.getComponentsInChildren<engine::Collider>(true))
    solid = solid || !c->isTrigger;
  if (!solid) report("", "the helicopter needs a solid collider for the player to walk into");
}
}  // namespace

void HelicopterController::reflect(engine::TypeBuilder<HelicopterController>& t) {
  using engine::Access;
  t.field("anim", &HelicopterController::anim, Access::Private)
      .field("playerTransform", &HelicopterController::playerTransform, Access::Private)
      .field("myTransform", &HelicopterController::myTransform, Access::Private)
      .field("updateRate", &HelicopterController::updateRate, Access::Private)
      .validate(checkHelicopter);
}

}  // namespace game
