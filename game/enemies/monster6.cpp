/*
 * Runs a chasing monster that can be made blind; the steps it shares with other kinds come from
 * EnemyPattern. After the tick gate, update wakes it; if awake and alive it growls, then either
 * stands idle or chases. Biting, leaving range and eating follow, and endTick closes the tick. A
 * hit goes through takeDamage and, when that returns true, straight to a death with a clip.
 */
#include "game/enemies/monster6.h"

#include "game/enemies/enemy_pattern.h"

namespace game {

namespace {
using Pattern = EnemyPattern<Monster6>;
constexpr float kGrowlInterval = 3;
}  // namespace

void Monster6::start() {
  Pattern::fetchParts(*this);
  Pattern::rollGift(*this);
}

void Monster6::update() {
  if (!Pattern::tickDue(*this)) return;
  Pattern::wake(*this);  // no growl while dormant
  if (began && !isDead) {
    AudioLife();
    if (isBlind) {
      // Stopped again on every blind tick, so blindness switched on in mid-chase takes hold at the
      // next one.
      if (nav) nav->stop();
      Idle();
    } else {
      Pattern::chase(*this);
      Move();
    }
  }
  // These calls stand outside the test above, so they are made on dormant and dead ticks too.
  Pattern::attackOrEat(*this, enemy::kReach, !isBlind);
  Pattern::leaveRange(*this, enemy::kReach, !isBlind);
  Pattern::watchEating(*this);
  Pattern::endTick(*this);
}

void Monster6::AudioLife() {
  Pattern::periodicSound(*this, audioLifeTimer, kGrowlInterval);
}

void Monster6::Move() {
  // Move can only raise the flag: once IsWalk is true, the pace is not asked again here. Idle
  // lowers it.
  if (anim && !anim->getBool("IsWalk")) anim->setBool("IsWalk", Pattern::moving(*this));
}

void Monster6::Idle() {
  if (anim && anim->getBool("IsWalk")) anim->setBool("IsWalk", false);
}

void Monster6::TakeDamageShoot(int damage) {
  if (Pattern::takeDamage(*this, damage)) Pattern::ragdollDeathWithClip(*this);
}

void Monster6::reflect(engine::TypeBuilder<Monster6>& t) {
  using engine::Access;
  // began is registered without Access::Private, unlike in Monster5 or Monster8, since the
  // tutorial sets it from outside.
  t.field("gift", &Monster6::gift)
      .field("deathClip", &Monster6::deathClip)
      .field("nav", &Monster6::nav, Access::Private)
      .field("anim", &Monster6::anim, Access::Private)
      .field("audioSource", &Monster6::audioSource, Access::Private)
      .field("playerTransform", &Monster6::playerTransform, Access::Private)
      .field("myTransform", &Monster6::myTransform, Access::Private)
      .field("health", &Monster6::health)
      .field("audioLifeTimer", &Monster6::audioLifeTimer, Access::Private)
      .field("updateRate", &Monster6::updateRate, Access::Private)
      .field("attackDamages", &Monster6::attackDamages)
      .field("possibility", &Monster6::possibility)
      .field("randomGift", &Monster6::randomGift, Access::Private)
      .field("isBlind", &Monster6::isBlind)
      .field("began", &Monster6::began)
      .field("isDead", &Monster6::isDead, Access::Private)
      .field("isEat", &Monster6::isEat, Access::Private)
      .op("TakeDamageShoot", &Monster6::TakeDamageShoot)
      .op("AudioLife", &Monster6::AudioLife)
      .op("Move", &Monster6::Move)
      .op("Idle", &Monster6::Idle)
      .validate(enemy::requireDeathCry<Monster6>);
}

}  // namespace game
