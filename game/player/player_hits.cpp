// Hit resolution: what one struck collider means. The tests run in a fixed order and are independent:
// each that matches acts, and a later one sees what an earlier one changed.
#include <cmath>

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

void PlayerControll::makeImpact(const engine::Collider& coll, engine::Vec3 point, engine::Vec3 normal) {
  if (!showImpact) return;
  const engine::SceneObject& struck = coll.object();
  if (struck.compareTag("Head") || struck.getComponentInParent<HeadShoot>() ||
      struck.getComponentInParent<GasTankHealth>() || isEnemyKind(struck))
    return;
  while (!impacts_.empty() && !impacts_.front()) impacts_.pop_front();  // gone by their time
  while (impacts_.size() >= kMaxImpacts) {
    world().destroy(impacts_.front().get());
    impacts_.pop_front();
  }
  // Its forward runs into the surface: the mark lies flat on it and the puff (turned about) blows out.
  const engine::Vec3 up = std::abs(normal.y) > 0.9f ? engine::Vec3::forward() : engine::Vec3::up();
  engine::SceneObject* impact =
      world().instantiate(*showImpact, point + normal * 0.02f, engine::Quat::lookRotation(-normal, up));
  if (!impact) return;
  world().destroy(impact, kImpactSeconds);
  impacts_.emplace_back(impact);
}

void PlayerControll::makeBlood(engine::Vec3 point) {
  if (!showBlood) return;
  engine::Vec3 player = myTransform ? myTransform->position() : transform().position();
  world().instantiate(*showBlood, point, engine::Quat::lookRotation(player - point, engine::Vec3::up()));
}

}  // namespace game
