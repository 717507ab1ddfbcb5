/*
 * Strings the shared EnemyPattern steps into one enemy kind. start fetches the parts and rolls the
 * gift, update runs the steps on a timer, and TakeDamageShoot leads to Dead on the killing hit.
 * The steps work on this object's own fields, where began, isDead and isEat decide which of them
 * take effect.
 */
#include "game/enemies/monster4.h"

#include "game/enemies/enemy_pattern.h"

namespace game {

namespace {
using Pattern = EnemyPattern<Monster4>;
constexpr float kGrowlInterval = 3;
}  // namespace

void Monster4::start() {
  Pattern::fetchParts(*this);
  Pattern::rollGift(*this);
}

void Monster4::update() {
  if (!Pattern::tickDue(*this)) return;
  if (!isDead) {
    // Waking comes before the chase, so a monster woken in this tick gets its destination at once.
    Pattern::wake(*this);
    PlayAudio();  // growls while dormant too
  }
  Pattern::chase(*this);
  // Both steps take the same reach, so they split the distances between them: exactly 2 bites, 2.1
  // ends the attack.
  Pattern::attackOrEat(*this, enemy::kReach);
  Pattern::leaveRange(*this, enemy::kReach);
  Pattern::watchEating(*this);
  Pattern::endTick(*this);
}

void Monster4::PlayAudio() {
  Pattern::periodicSound(*this, audioDelay, kGrowlInterval);
}

void Monster4::TakeDamageShoot(int damage) {
  // Later hits still lower the health, but once Dead has set isDead they return false, so the kill
  // is reported once.
  if (Pattern::takeDamage(*this, damage)) Dead();
}

void Monster4::Dead() {
  Pattern::ragdollDeath(*this);
}

void Monster4::reflect(engine::TypeBuilder<Monster4>& t) {
  using engine::Access;
  t.field("gift", &Monster4::gift)
      .field("nav", &Monster4::nav, Access::Private)
      .field("anim", &Monster4::anim, Access::Private)
      .field("audioSource", &Monster4::audioSource, Access::Private)
      .field("playerTransform", &Monster4::playerTransform, Access::Private)
      .field("myTransform", &Monster4::myTransform, Access::Private)
      .field("health", &Monster4::health)
      .field("audioDelay", &Monster4::audioDelay, Access::Private)
      .field("updateRate", &Monster4::updateRate, Access::Private)
      .field("attackDamages", &Monster4::attackDamages)
      .field("possibility", &Monster4::possibility)
      .field("randomGift", &Monster4::randomGift, Access::Private)
      .field("began", &Monster4::began, Access::Private)
      .field("isDead", &Monster4::isDead, Access::Private)
      .field("isEat", &Monster4::isEat, Access::Private)
      .op("TakeDamageShoot", &Monster4::TakeDamageShoot)
      .op("Dead", &Monster4::Dead)
      .op("PlayAudio", &Monster4::PlayAudio)
      .validate(enemy::requireKindParts<Monster4>);
}

}  // namespace game
