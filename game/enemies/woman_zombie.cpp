/*
 * Runs a zombie that can be halted for a moment by a hit. TakeDamageShoot either carries out her
 * death or starts a flinch by setting isHit and hitTimer and stopping the agent; GetHit, called
 * from the tick, ends the flinch and lets her move again. The other steps of the tick are
 * EnemyPattern's, given her own longer reach.
 */
#include "game/enemies/woman_zombie.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy_pattern.h"

namespace game {

namespace {
using Pattern = EnemyPattern<WomanZombie>;
constexpr float kGrowlInterval = 3;
// Used here in place of enemy::kReach, and passed to both range calls in update so that attacking
// and leaving range agree on the distance.
constexpr float kReach = 2.5f;         // her arms are long
constexpr float kHitReaction = 0.75f;  // how long a flinch lasts
}  // namespace

void WomanZombie::start() {
  Pattern::fetchParts(*this);
  Pattern::rollGift(*this);
}

void WomanZombie::update() {
  if (!Pattern::tickDue(*this)) return;
  Pattern::wake(*this);  // no growl while dormant
  if (began && !isDead) {
    AudioLife();
    Pattern::chase(*this);
    // Called only while she is awake and alive, so a flinch cannot set a dead zombie's agent
    // moving again.
    GetHit();
  }
  Pattern::attackOrEat(*this, kReach);
  Pattern::leaveRange(*this, kReach);
  Pattern::watchEating(*this);
  Pattern::endTick(*this);
}

void WomanZombie::AudioLife() {
  Pattern::periodicSound(*this, audioLifeTimer, kGrowlInterval);
}

void WomanZombie::GetHit() {
  // Looked at only on ticks, so a flinch lasts a little over its time: a hit at 10.0 sets hitTimer
  // to 10.75, and the first tick later than that ends it.
  if (!isHit || !(hitTimer < Pattern::now(*this))) return;
  isHit = false;
  if (anim) anim->setBool("GetHit", false);
  // Undoes the stop made in TakeDamageShoot when the flinch began.
  if (nav) nav->resume();
}

void WomanZombie::TakeDamageShoot(int damage) {
  if (Pattern::takeDamage(*this, damage)) {
    // A shot may kill her in mid-flinch, so the reaction is dropped first.
    isHit = false;
    Pattern::fall(*this);
    engine::World& w = world();
    // The death is spelled out step by step here because her own body and capsule are removed in
    // the middle of it.
    if (auto* body = getComponent<engine::Rigidbody>()) w.destroy(body);
    if (auto* capsule = enemy::firstCollider<engine::CapsuleCollider>(object())) w.destroy(capsule);
    Pattern::removeOwnParts(*this);
    Pattern::cry(*this);
    Pattern::reportAndLeave(*this);
    // Leaves before the flinch code, which is meant for hits she survives.
    return;
  }
  // A flinch only once awake, and one at a time: a hit during it neither prolongs nor restarts it.
  if (isHit || isDead || !nav || !nav->enabled()) return;
  isHit = true;
  // The end is stored as a game time, not counted down, so GetHit needs only a comparison.
  hitTimer = Pattern::now(*this) + kHitReaction;
  if (anim) anim->setBool("GetHit", true);
  nav->stop();
}

void WomanZombie::reflect(engine::TypeBuilder<WomanZombie>& t) {
  using engine::Access;
  t.field("gift", &WomanZombie::gift)
      .field("deathClip", &WomanZombie::deathClip)
      .field("nav", &WomanZombie::nav, Access::Private)
      .field("anim", &WomanZombie::anim, Access::Private)
      .field("audioSource", &WomanZombie::audioSource, Access::Private)
      .field("playerTransform", &WomanZombie::playerTransform, Access::Private)
      .field("myTransform", &WomanZombie::myTransform, Access::Private)
      .field("health", &WomanZombie::health)
      .field("audioLifeTimer", &WomanZombie::audioLifeTimer, Access::Private)
      .field("updateRate", &WomanZombie::updateRate, Access::Private)
      .field("attackDamages", &WomanZombie::attackDamages)
      .field("possibility", &WomanZombie::possibility)
      .field("randomGift", &WomanZombie::randomGift, Access::Private)
      .field("began", &WomanZombie::began, Access::Private)
      .field("isDead", &WomanZombie::isDead, Access::Private)
      .field("isEat", &WomanZombie::isEat, Access::Private)
      .field("isHit", &WomanZombie::isHit, Access::Private)
      .field("hitTimer", &WomanZombie::hitTimer, Access::Private)
      .op("TakeDamageShoot", &WomanZombie::TakeDamageShoot)
      .op("AudioLife", &WomanZombie::AudioLife)
      .op("GetHit", &WomanZombie::GetHit)
      .validate([](const WomanZombie& e, const engine::Problems& report) {
        // The body and capsule asked for below are the two that her death removes.
        enemy::requireDeathCry(e, report);
        if (!e.getComponent<engine::Rigidbody>()) report("", "her own object needs a Rigidbody");
        if (!enemy::firstCollider<engine::CapsuleCollider>(e.object()))
          report("", "she needs a CapsuleCollider on her object or below it");
      });
}

}  // namespace game
