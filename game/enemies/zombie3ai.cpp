/*
 * Drives one enemy from waking to death: the shared EnemyPattern steps do the common work, and
 * this kind adds its capsule switch, its growl and its changes of pace. update runs the steps in a
 * fixed order on due ticks only, while TakeDamageShoot comes from outside between them. The two
 * meet in almostDie: a hit sets it together with the run, and update then stops choosing the walk.
 */
#include "game/enemies/zombie3ai.h"

#include "engine/physics/collider.h"
#include "game/enemies/enemy_pattern.h"

namespace game {

namespace {
using Pattern = EnemyPattern<Zombie3AI>;
constexpr float kGrowlInterval = 3;
constexpr float kWalkDistance = 15;    // slows to a walk nearer than this
constexpr float kWoundedHealth = 100;  // runs once a hit leaves this much or less
constexpr float kRunSpeed = 3, kWalkSpeed = 0.4f;
}  // namespace

void Zombie3AI::start() {
  Pattern::fetchParts(*this);
  Pattern::rollGift(*this);
}

void Zombie3AI::update() {
  if (!Pattern::tickDue(*this)) return;
  if (!isDead) {
    // began is read before and after wake, so the capsule is switched on in the one tick that
    // flips it and not again later.
    bool wasAwake = began;
    Pattern::wake(*this);
    if (began && !wasAwake)
      if (auto* capsule = enemy::firstCollider<engine::CapsuleCollider>(object())) capsule->setEnabled(true);
    PlayAudio();  // growls while dormant too
  }
  Pattern::chase(*this);
  // Nothing in this class undoes the walk by distance: at 14 units the speed drops to 0.4, and at
  // 20 units only a RunNow would raise it.
  if (!isDead && Pattern::distance(*this) < kWalkDistance && !almostDie) WalkNow();
  Pattern::attackOrEat(*this, enemy::kReach);
  Pattern::leaveRange(*this, enemy::kReach);
  Pattern::watchEating(*this);
  Pattern::endTick(*this);
}

void Zombie3AI::PlayAudio() {
  Pattern::periodicSound(*this, audioDelay, kGrowlInterval);
}

void Zombie3AI::RunNow() {
  if (anim) anim->setBool("IsRun", true);
  if (nav) nav->speed = kRunSpeed;
}

void Zombie3AI::WalkNow() {
  if (anim) anim->setBool("IsRun", false);
  if (nav) nav->speed = kWalkSpeed;
}

void Zombie3AI::TakeDamageShoot(int damage) {
  // Death is handled first and isDead checked after it, so a killing hit does not also start a
  // run.
  if (Pattern::takeDamage(*this, damage)) Dead();
  if (!isDead && health <= kWoundedHealth) {
    // Not cleared again in this class, so the walk stays ruled out. Exactly 100 health counts, 101
    // does not.
    almostDie = true;
    RunNow();
  }
}

void Zombie3AI::Dead() {
  Pattern::ragdollDeath(*this);
}

void Zombie3AI::reflect(engine::TypeBuilder<Zombie3AI>& t) {
  using engine::Access;
  t.field("gift", &Zombie3AI::gift)
      .field("nav", &Zombie3AI::nav, Access::Private)
      .field("anim", &Zombie3AI::anim, Access::Private)
      .field("audioSource", &Zombie3AI::audioSource, Access::Private)
      .field("playerTransform", &Zombie3AI::playerTransform, Access::Private)
      .field("myTransform", &Zombie3AI::myTransform, Access::Private)
      .field("health", &Zombie3AI::health)
      .field("audioDelay", &Zombie3AI::audioDelay, Access::Private)
      .field("updateRate", &Zombie3AI::updateRate, Access::Private)
      .field("attackDamages", &Zombie3AI::attackDamages)
      .field("possibility", &Zombie3AI::possibility)
      .field("randomGift", &Zombie3AI::randomGift, Access::Private)
      .field("began", &Zombie3AI::began, Access::Private)
      .field("isDead", &Zombie3AI::isDead, Access::Private)
      .field("isEat", &Zombie3AI::isEat, Access::Private)
      .field("almostDie", &Zombie3AI::almostDie, Access::Private)
      .op("TakeDamageShoot", &Zombie3AI::TakeDamageShoot)
      .op("Dead", &Zombie3AI::Dead)
      .op("PlayAudio", &Zombie3AI::PlayAudio)
      .op("RunNow", &Zombie3AI::RunNow)
      .op("WalkNow", &Zombie3AI::WalkNow)
      .validate([](const Zombie3AI& e, const engine::Problems& report) {
        enemy::requireKindParts(e, report);
        if (!enemy::firstCollider<engine::CapsuleCollider>(e.object()))
          report("", "it needs a CapsuleCollider on its object or below it, switched on when it wakes");
      });
}

}  // namespace game
