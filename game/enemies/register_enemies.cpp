#include "game/enemies/register_enemies.h"

#include "game/combat/enemy_kinds.h"
#include "game/enemies/enemy_spawn.h"
#include "game/enemies/helicopter_controller.h"
#include "game/enemies/monster4.h"
#include "game/enemies/particle_ai.h"

namespace game {

void registerEnemyTypes() {
  // Each kind joins the look-up of shots and blasts beside its registration.
  engine::registerType<Monster4>();
  joinEnemyKinds<Monster4>();
  engine::registerType<EnemySpawn>();
  engine::registerType<EnemyTrigger>();
  engine::registerType<HelicopterController>();
  engine::registerType<ParticleAI>();
}

}  // namespace game
