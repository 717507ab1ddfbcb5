#include "game/enemies/register_enemies.h"

#include "game/combat/enemy_kinds.h"
#include "game/enemies/monster4.h"

namespace game {

void registerEnemyTypes() {
  // Each kind joins the look-up of shots and blasts beside its registration.
  engine::registerType<Monster4>();
  joinEnemyKinds<Monster4>();
}

}  // namespace game
