/*
 * Drives one enemy kind through the steps shared in EnemyPattern, adding its own growl and pace.
 * On a due tick, update wakes it, growls, chases, attacks or eats, and then sets the pace.
 * TakeDamageShoot runs outside that tick: the shooted flag it raises stays up, and the next due
 * tick reads it to choose the run.
 */
#include "game/enemies/monster9.h"

#include <sstream>
#include <string>

#include "game/enemies/enemy_pattern.h"

namespace game {

namespace {
using Pattern = EnemyPattern<Monster9>;
constexpr float kGrowlInterval = 8;
// The validate message in reflect spells out both speeds as text, so a change here needs the same
// change there.
constexpr float kRunSpeed = 4, kWalkSpeed = 1.5f;

// A stream prints a float without trailing zeros: 3.5 reads "3.5", where std::to_string would give
// "3.500000".
std::string shortNumber(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}
}  // namespace

void Monster9::start() {
  Pattern::fetchParts(*this);
  Pattern::rollGift(*this);
}

void Monster9::update() {
  // Nothing below runs between due ticks, so a hit changes the pace at the next tick, not at once.
  if (!Pattern::tickDue(*this)) return;
  if (!isDead) {
    Pattern::wake(*this);
    PlayAudio();  // growls while dormant too
  }
  Pattern::chase(*this);
  Pattern::attackOrEat(*this, enemy::kReach);
  Pattern::leaveRange(*this, enemy::kReach);
  // Every tick, dormant ones too, and after the eat sequence has set its creeping pace.
  if (!isDead) {
    if (shooted)
      RunNow();
    else
      WalkNow();
  }
  Pattern::watchEating(*this);
  Pattern::endTick(*this);
}

void Monster9::PlayAudio() {
  Pattern::periodicSound(*this, audioDelay, kGrowlInterval);
}

// Sets the animator flag and the agent's speed together so that gait and movement agree. Either
// part may be absent; the other is still set.
void Monster9::RunNow() {
  if (anim) anim->setBool("IsRun", true);
  if (nav) nav->speed = kRunSpeed;
}

void Monster9::WalkNow() {
  if (anim) anim->setBool("IsRun", false);
  if (nav) nav->speed = kWalkSpeed;
}

void Monster9::TakeDamageShoot(int damage) {
  shooted = true;  // whatever the damage, and whether it is awake or not
  if (Pattern::takeDamage(*this, damage)) Dead();
}

void Monster9::Dead() {
  Pattern::ragdollDeath(*this);
}

void Monster9::reflect(engine::TypeBuilder<Monster9>& t) {
  using engine::Access;
  t.field("gift", &Monster9::gift)
      .field("nav", &Monster9::nav, Access::Private)
      .field("anim", &Monster9::anim, Access::Private)
      .field("audioSource", &Monster9::audioSource, Access::Private)
      .field("playerTransform", &Monster9::playerTransform, Access::Private)
      .field("myTransform", &Monster9::myTransform, Access::Private)
      .field("health", &Monster9::health)
      .field("audioDelay", &Monster9::audioDelay, Access::Private)
      .field("updateRate", &Monster9::updateRate, Access::Private)
      .field("attackDamages", &Monster9::attackDamages)
      .field("possibility", &Monster9::possibility)
      .field("randomGift", &Monster9::randomGift, Access::Private)
      .field("began", &Monster9::began, Access::Private)
      .field("isDead", &Monster9::isDead, Access::Private)
      .field("isEat", &Monster9::isEat, Access::Private)
      .field("shooted", &Monster9::shooted, Access::Private)
      .op("TakeDamageShoot", &Monster9::TakeDamageShoot)
      .op("Dead", &Monster9::Dead)
      .op("PlayAudio", &Monster9::PlayAudio)
      .op("RunNow", &Monster9::RunNow)
      .op("WalkNow", &Monster9::WalkNow)
      .validate([](const Monster9& e, const engine::Problems& report) {
        enemy::requireKindParts(e, report);
        // Its pace is its own: every tick sets the walk or the run, from the first one on.
        auto* agent = e.getComponent<engine::NavMeshAgent>();
        // The exact comparison is sound because 1.5 has an exact float form: an agent set to 1.5
        // passes, 3.5 is reported.
        if (agent && agent->speed != kWalkSpeed)
          report.about(*agent, "speed",
                       "Monster9 walks at 1.5 and runs at 4 whatever its agent says: a speed of " +
                           shortNumber(agent->speed) +
                           " here has no effect; tune the kind by its health and attackDamages");
      });
}

}  // namespace game
