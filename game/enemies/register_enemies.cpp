#include "game/enemies/register_enemies.h"

#include "game/enemies/monster4.h"

namespace game {

void registerEnemyTypes() {
  engine::registerType<Monster4>();
}

}  // namespace game
