/*
 * Runs a silent chasing zombie that cries out only at death. update passes the tick gate, wakes
 * it, and while it is awake and alive chases and matches the walking flag to its movement;
 * attacking, leaving range and eating follow. TakeDamageShoot goes straight to the ragdoll death
 * with a clip when takeDamage returns true.
 */
#include "game/enemies/zombi2ai.h"

#include "game/enemies/enemy_pattern.h"

namespace game {

namespace {
using Pattern = EnemyPattern<Zombi2AI>;
}  // namespace

void Zombi2AI::start() {
  Pattern::fetchParts(*this);
  Pattern::rollGift(*this);
}

void Zombi2AI::update() {
  if (!Pattern::tickDue(*this)) return;
  Pattern::wake(*this);  // and no growl, ever
  if (began && !isDead) {
    Pattern::chase(*this);
    // Comes after chase, so the flag follows the agent as this tick's chase has left it.
    Move();
  }
  // This and the two calls below are made whether or not it is awake or alive.
  Pattern::attackOrEat(*this, enemy::kReach);
  Pattern::leaveRange(*this, enemy::kReach);
  Pattern::watchEating(*this);
  Pattern::endTick(*this);
}

void Zombi2AI::Move() {
  // Written on every call, true or false, so the flag also drops when the agent slows down;
  // Monster6 needs its Idle for that.
  if (anim) anim->setBool("IsWalk", Pattern::moving(*this));
}

void Zombi2AI::TakeDamageShoot(int damage) {
  if (Pattern::takeDamage(*this, damage)) Pattern::ragdollDeathWithClip(*this);
}

void Zombi2AI::reflect(engine::TypeBuilder<Zombi2AI>& t) {
  using engine::Access;
  t.field("gift", &Zombi2AI::gift)
      .field("deathClip", &Zombi2AI::deathClip)
      .field("nav", &Zombi2AI::nav, Access::Private)
      .field("anim", &Zombi2AI::anim, Access::Private)
      .field("audioSource", &Zombi2AI::audioSource, Access::Private)
      .field("playerTransform", &Zombi2AI::playerTransform, Access::Private)
      .field("myTransform", &Zombi2AI::myTransform, Access::Private)
      .field("health", &Zombi2AI::health)
      .field("updateRate", &Zombi2AI::updateRate, Access::Private)
      .field("attackDamages", &Zombi2AI::attackDamages)
      .field("possibility", &Zombi2AI::possibility)
      .field("randomGift", &Zombi2AI::randomGift, Access::Private)
      .field("began", &Zombi2AI::began, Access::Private)
      .field("isDead", &Zombi2AI::isDead, Access::Private)
      .field("isEat", &Zombi2AI::isEat, Access::Private)
      .op("TakeDamageShoot", &Zombi2AI::TakeDamageShoot)
      .op("Move", &Zombi2AI::Move)
      .validate(enemy::requireDeathCry<Zombi2AI>);
}

}  // namespace game
