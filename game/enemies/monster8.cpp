/*
 * Runs a monster built almost wholly from EnemyPattern, whose functions are called without an
 * instance and work on the monster passed in, so its state stays in its own fields. Between
 * tickDue and endTick, update wakes it and growls, then chases, bites and watches over the eating.
 * Hits arrive apart from the tick, through TakeDamageShoot, and a fatal one ends in Dead.
 */
#include "game/enemies/monster8.h"

#include "game/enemies/enemy_pattern.h"

namespace game {

namespace {
using Pattern = EnemyPattern<Monster8>;
constexpr float kGrowlInterval = 10;
}  // namespace

void Monster8::start() {
  Pattern::fetchParts(*this);
  Pattern::rollGift(*this);
}

void Monster8::update() {
  if (!Pattern::tickDue(*this)) return;
  if (!isDead) {
    Pattern::wake(*this);
    PlayAudio();  // growls while dormant too
  }
  // Only waking and growling depend on isDead here; this call and those below are made on every
  // due tick, dead or dormant.
  Pattern::chase(*this);
  Pattern::attackOrEat(*this, enemy::kReach);
  Pattern::leaveRange(*this, enemy::kReach);
  Pattern::watchEating(*this);
  Pattern::endTick(*this);
}

void Monster8::PlayAudio() {
  // Reached only on a due tick, so the gap between growls can run slightly over the 10 s.
  Pattern::periodicSound(*this, audioDelay, kGrowlInterval);
}

void Monster8::TakeDamageShoot(int damage) {
  if (Pattern::takeDamage(*this, damage)) Dead();
}

void Monster8::Dead() {
  Pattern::ragdollDeath(*this);
}

void Monster8::reflect(engine::TypeBuilder<Monster8>& t) {
  using engine::Access;
  t.field("gift", &Monster8::gift)
      .field("nav", &Monster8::nav, Access::Private)
      .field("anim", &Monster8::anim, Access::Private)
      .field("audioSource", &Monster8::audioSource, Access::Private)
      .field("playerTransform", &Monster8::playerTransform, Access::Private)
      .field("myTransform", &Monster8::myTransform, Access::Private)
      .field("health", &Monster8::health)
      .field("audioDelay", &Monster8::audioDelay, Access::Private)
      .field("updateRate", &Monster8::updateRate, Access::Private)
      .field("attackDamages", &Monster8::attackDamages)
      .field("possibility", &Monster8::possibility)
      .field("randomGift", &Monster8::randomGift, Access::Private)
      .field("began", &Monster8::began, Access::Private)
      .field("isDead", &Monster8::isDead, Access::Private)
      .field("isEat", &Monster8::isEat, Access::Private)
      .op("TakeDamageShoot", &Monster8::TakeDamageShoot)
      .op("Dead", &Monster8::Dead)
      .op("PlayAudio", &Monster8::PlayAudio)
      .validate(enemy::requireKindParts<Monster8>);
}

}  // namespace game
