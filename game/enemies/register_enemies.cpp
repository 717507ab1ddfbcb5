/*
 * Registers the enemy component types with the engine. The kinds that shots and blasts can find go
 * through registerKind, which does both steps; the rest are only registered.
 */
#include "game/enemies/register_enemies.h"

#include "game/combat/enemy_kinds.h"
#include "game/enemies/amunition_gift.h"
#include "game/enemies/enemy_spawn.h"
#include "game/enemies/helicopter_controller.h"
#include "game/enemies/monster4.h"
#include "game/enemies/monster5.h"
#include "game/enemies/monster6.h"
#include "game/enemies/monster7.h"
#include "game/enemies/monster8.h"
#include "game/enemies/monster9.h"
#include "game/enemies/particle_ai.h"
#include "game/enemies/woman_zombie.h"
#include "game/enemies/zombi2ai.h"
#include "game/enemies/zombie3ai.h"

namespace game {

namespace {
// Each kind joins the look-up of shots and blasts beside its registration.
template <class Kind>
void registerKind() {
  // Both steps sit in one template so that a new kind needs one line below and cannot get one step
  // without the other.
  engine::registerType<Kind>();
  joinEnemyKinds<Kind>();
}
}  // namespace

void registerEnemyTypes() {
  registerKind<Zombi2AI>();
  registerKind<WomanZombie>();
  registerKind<Zombie3AI>();
  registerKind<Monster4>();
  registerKind<Monster5>();
  registerKind<Monster6>();
  registerKind<Monster7>();
  registerKind<Monster8>();
  registerKind<Monster9>();
  // From here on the types are plain registrations: registerKind would also add them to the
  // look-up of shots and blasts.
  engine::registerType<AmunitionGift>();
  engine::registerType<EnemySpawn>();
  engine::registerType<EnemyTrigger>();
  engine::registerType<HelicopterController>();
  engine::registerType<ParticleAI>();
}

}  // namespace game
