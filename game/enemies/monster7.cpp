/*
 * Runs a monster that bites without breaking off its chase, so update does its own range test
 * where Monster8 calls attackOrEat. Awake and alive, it chases and growls; then, within reach, it
 * either hurts a living player or turns to biting a dead one. TakeDamageShoot passes a fatal hit
 * to Dead, the shared ragdoll death.
 */
#include "game/enemies/monster7.h"

#include "engine/anim/animator.h"
#include "game/enemies/enemy_pattern.h"

namespace game {

namespace {
using Pattern = EnemyPattern<Monster7>;
constexpr float kGrowlInterval = 3;
constexpr int kUpperBodyLayer = 1;
}  // namespace

void Monster7::start() {
  Pattern::fetchParts(*this);
  Pattern::rollGift(*this);
}

void Monster7::update() {
  if (!Pattern::tickDue(*this)) return;
  Pattern::wake(*this);  // no growl while dormant
  if (began && !isDead) {
    Pattern::chase(*this);
    PlayAudio();
  }
  // It bites on the move; over the dead player it stops for good and keeps biting.
  if (Pattern::distance(*this) <= enemy::kReach && !isDead && began) {
    // A distance of exactly kReach still counts as within reach. If no health is found, neither
    // branch runs.
    PlayerHealth* player = enemy::playerHealthOf(playerTransform);
    if (player && player->isDead) {
      if (anim) {
        // At weight 0 the layer no longer covers the base animation, so it cannot hide the biting
        // triggered next.
        anim->setLayerWeight(kUpperBodyLayer, 0);
        anim->setTrigger("IsBitting");
      }
      // chase has already run in this tick, so the stop has to come after it.
      if (nav) nav->stop();
    } else if (player) {
      if (anim) anim->setBool("IsAttack", true);
      // Called on each tick spent within reach, with no further pause kept here: three such ticks
      // make three calls.
      player->TakeDamage(attackDamages);
    }
  }
  // Stands outside the tests above, so it is called on dormant and dead ticks too.
  Pattern::leaveRange(*this, enemy::kReach, false);
  Pattern::endTick(*this);
}

void Monster7::PlayAudio() {
  Pattern::periodicSound(*this, audioDelay, kGrowlInterval);
}

void Monster7::TakeDamageShoot(int damage) {
  if (Pattern::takeDamage(*this, damage)) Dead();
}

void Monster7::Dead() {
  Pattern::ragdollDeath(*this);
}

void Monster7::reflect(engine::TypeBuilder<Monster7>& t) {
  using engine::Access;
  t.field("gift", &Monster7::gift)
      .field("nav", &Monster7::nav, Access::Private)
      .field("anim", &Monster7::anim, Access::Private)
      .field("audioSource", &Monster7::audioSource, Access::Private)
      .field("playerTransform", &Monster7::playerTransform, Access::Private)
      .field("myTransform", &Monster7::myTransform, Access::Private)
      .field("health", &Monster7::health)
      .field("audioDelay", &Monster7::audioDelay, Access::Private)
      .field("updateRate", &Monster7::updateRate, Access::Private)
      .field("attackDamages", &Monster7::attackDamages)
      .field("possibility", &Monster7::possibility)
      .field("randomGift", &Monster7::randomGift, Access::Private)
      .field("began", &Monster7::began, Access::Private)
      .field("isDead", &Monster7::isDead, Access::Private)
      .op("TakeDamageShoot", &Monster7::TakeDamageShoot)
      .op("Dead", &Monster7::Dead)
      .op("PlayAudio", &Monster7::PlayAudio)
      .validate(enemy::requireKindParts<Monster7>);
}

}  // namespace game
