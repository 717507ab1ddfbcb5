#include "game/enemies/register_enemies.h"

#include "game/enemies/enemy_spawn.h"
#include "game/enemies/helicopter_controller.h"
#include "game/enemies/monster4.h"
#include "game/enemies/particle_ai.h"

namespace game {

void registerEnemyTypes() {
  engine::registerType<Monster4>();
  engine::registerType<EnemySpawn>();
  engine::registerType<EnemyTrigger>();
  engine::registerType<HelicopterController>();
  engine::registerType<ParticleAI>();
}

}  // namespace game
