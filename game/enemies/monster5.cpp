/*
 * Runs an enemy that steers towards the player on a timed tick but deals its damage from collision
 * events. It starts with agent, controller and box collider off; update switches them on when the
 * player comes near and then keeps renewing the destination. The first contact with the player
 * stops the agent and bites, and the end of the last one lets it move again. Once isDead is set,
 * waking, growling, chasing and contacts all cease, while the object stays for its death
 * animation.
 */
#include "game/enemies/monster5.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy_pattern.h"

namespace game {

namespace {
using Pattern = EnemyPattern<Monster5>;
constexpr float kGrowlInterval = 4;

bool isPlayer(const engine::Collision& collision) {
  const engine::SceneObject* other = collision.gameObject.get();
  return other && other->compareTag("Player");
}
}  // namespace

// Searched for at each call rather than kept, and null when there is no box, so callers test the
// result.
engine::BoxCollider* Monster5::box() const {
  return enemy::firstCollider<engine::BoxCollider>(object());
}

void Monster5::start() {
  // Its bodies stay as the scene has them, and the gift is rolled only at death.
  nav = getComponent<engine::NavMeshAgent>();
  anim = getComponent<engine::Animator>();
  audioSource = getComponent<engine::AudioSource>();
  playerTransform = enemy::findPlayerBody(world());
  if (nav) nav->setEnabled(false);
  if (anim) anim->setEnabled(false);
  if (engine::BoxCollider* b = box()) b->setEnabled(false);
}

void Monster5::update() {
  if (!Pattern::tickDue(*this)) return;
  if (!isDead) {
    // wake sets began, so comparing it before and after finds the single tick on which the
    // collider has to be switched on.
    bool wasAwake = began;
    Pattern::wake(*this);
    if (began && !wasAwake)
      if (engine::BoxCollider* b = box()) b->setEnabled(true);
    PlayAudio();  // growls while dormant too
  }
  // Needs no isDead test here, as chase returns by itself for a dead or dormant monster.
  Pattern::chase(*this);
  Pattern::endTick(*this);
}

void Monster5::onCollisionEnter(const engine::Collision& collision) {
  if (isDead || !isPlayer(collision)) return;
  if (++playerContacts > 1) return;  // the same touch, met by one more pair of colliders
  PlayerHealth* player = enemy::playerHealthOf(playerTransform);
  // If no PlayerHealth is found from the body, the player counts as alive. The damage goes to the
  // PlayerHealth on or above the object touched, not to the one looked up here.
  if (player && player->isDead) {
    if (anim) anim->setTrigger("IsBitting");
  } else {
    if (anim) anim->setBool("IsAttack", true);
    if (auto* touched = collision.gameObject->getComponentInParent<PlayerHealth>()) {
      touched->TakeDamage(attackDamages);
      enemy::biteSound(*touched);
    }
  }
  if (nav) nav->stop();
}

void Monster5::onCollisionExit(const engine::Collision& collision) {
  if (isDead || !isPlayer(collision)) return;
  // With two contacts the count goes 1, 2 on entering and 1, 0 on leaving, so only the last exit
  // resumes the chase. An exit at 0 also resumes it, and the count never turns negative.
  if (playerContacts > 0 && --playerContacts > 0) return;  // still touching elsewhere
  if (anim) anim->setBool("IsAttack", false);
  if (nav) nav->resume();
}

void Monster5::PlayAudio() {
  Pattern::periodicSound(*this, audioDelay, kGrowlInterval);
}

// Three hits of 200 take 500 health to 300, 100 and -100; the third calls Dead. Later hits still
// lower the health, but isDead keeps them from reporting a second kill.
void Monster5::TakeDamageShoot(int damage) {
  if (Pattern::takeDamage(*this, damage)) Dead();
}

void Monster5::Dead() {
  isDead = true;
  if (anim) {
    // The controller plays the death (no ragdoll); one killed while dormant has it switched on now,
    // so that it does not stand frozen until its removal.
    anim->setEnabled(true);
    anim->setBool("IsDie", true);
  }
  engine::World& w = world();
  // These parts go ahead of the object, so that the body no longer steers or growls while it waits
  // for removal; the controller stays to play the death.
  if (nav) w.destroy(nav.get());
  if (auto* body = getComponent<engine::Rigidbody>()) w.destroy(body);
  if (engine::BoxCollider* b = box()) w.destroy(b);
  if (audioSource) {
    audioSource->stop();
    w.destroy(audioSource.get());
  }
  if (PlayerHealth* player = enemy::playerHealthOf(playerTransform)) player->UpdateKilled();
  // A possibility of 4 rolls 0 to 3, so about one death in four drops the gift.
  if (enemy::rollGift(possibility) == 1) Pattern::dropGift(*this);
  w.destroy(&object(), enemy::kRemovalDelay);
}

void Monster5::reflect(engine::TypeBuilder<Monster5>& t) {
  using engine::Access;
  t.field("gift", &Monster5::gift)
      .field("nav", &Monster5::nav, Access::Private)
      .field("anim", &Monster5::anim, Access::Private)
      .field("audioSource", &Monster5::audioSource, Access::Private)
      .field("playerTransform", &Monster5::playerTransform, Access::Private)
      .field("health", &Monster5::health)
      .field("audioDelay", &Monster5::audioDelay, Access::Private)
      .field("updateRate", &Monster5::updateRate, Access::Private)
      .field("attackDamages", &Monster5::attackDamages)
      .field("possibility", &Monster5::possibility)
      .field("began", &Monster5::began, Access::Private)
      .field("isDead", &Monster5::isDead, Access::Private)
      .field("playerContacts", &Monster5::playerContacts, Access::Private)
      .op("TakeDamageShoot", &Monster5::TakeDamageShoot)
      .op("Dead", &Monster5::Dead)
      .op("PlayAudio", &Monster5::PlayAudio)
      .validate([](const Monster5& e, const engine::Problems& report) {
        enemy::requireKindParts(e, report);
        // The Rigidbody must be on the object itself, the only place Dead looks for it, whereas
        // the box may sit on a descendant.
        if (!e.getComponent<engine::Rigidbody>()) report("", "its own object needs a Rigidbody");
        if (!enemy::firstCollider<engine::BoxCollider>(e.object()))
          report("", "it needs a BoxCollider on its object or below it, its touch");
      });
}

}  // namespace game
