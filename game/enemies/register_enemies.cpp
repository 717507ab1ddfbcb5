#include "game/enemies/register_enemies.h"

#include "game/enemies/amunition_gift.h"
#include "game/enemies/monster4.h"
#include "game/enemies/monster5.h"
#include "game/enemies/monster6.h"
#include "game/enemies/monster7.h"
#include "game/enemies/monster8.h"
#include "game/enemies/monster9.h"
#include "game/enemies/woman_zombie.h"
#include "game/enemies/zombi2ai.h"
#include "game/enemies/zombie3ai.h"

namespace game {

void registerEnemyTypes() {
  engine::registerType<Zombi2AI>();
  engine::registerType<WomanZombie>();
  engine::registerType<Zombie3AI>();
  engine::registerType<Monster4>();
  engine::registerType<Monster5>();
  engine::registerType<Monster6>();
  engine::registerType<Monster7>();
  engine::registerType<Monster8>();
  engine::registerType<Monster9>();
  engine::registerType<AmunitionGift>();
}

}  // namespace game
