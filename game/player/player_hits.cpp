// Hit resolution: what one struck collider means. The tests run in a fixed order and are independent:
// each that matches acts, and a later one sees what an earlier one changed.
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/enemy_kinds.h"
#include "game/combat/gas_tank_health.h"
#include "game/combat/head_shoot.h"
#include "game/player/player_controll.h"
#include "game/progress/ui_handler.h"

namespace game {

constexpr float kShotPush = 300;
constexpr float kHeadPush = 2500;
constexpr int kHeadshotDamage = 1000;

void PlayerControll::CheckShootCollision(engine::Collider& coll, engine::Vec3 point) {
  engine::SceneObject& struck = coll.object();
  const engine::Vec3 push = myTransform ? myTransform->forward() : transform().forward();

  // Loose bodies are pushed; a body on a parent object does not count.
  engine::Rigidbody* body = struck.getComponent<engine::Rigidbody>();
  if (body) body->addForce(push * kShotPush, engine::ForceMode::Force);

  // A fresh head zone: the whole rest of this shot (and a following launcher round) does 1000.
  if (struck.compareTag("Head")) {
    enemyDamage = kHeadshotDamage;
    if (uiHandler) uiHandler->HeadShot();
    if (auto* head = struck.getComponent<HeadShoot>()) head->TakeHeadShoot();
    if (body) body->addForce(push * kHeadPush, engine::ForceMode::Force);
  }

  if (auto* tank = struck.getComponent<GasTankHealth>()) tank->TakeDamageShoot(enemyDamage);

  damageEnemyKinds(struck, enemyDamage, [&] { makeBlood(point); });
}

void PlayerControll::makeBlood(engine::Vec3 point) {
  if (!showBlood) return;
  engine::Vec3 player = myTransform ? myTransform->position() : transform().position();
  world().instantiate(*showBlood, point, engine::Quat::lookRotation(player - point, engine::Vec3::up()));
}

}  // namespace game
