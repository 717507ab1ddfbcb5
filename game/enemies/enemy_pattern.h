#pragma once
// The behaviour every enemy kind shares: waking, chasing, biting, eating the dead player, taking
// damage and the ragdoll death. Each kind keeps its own class and fields under the same names
// (nav, anim, audioSource, playerTransform, myTransform, health, updateRate, attackDamages,
// possibility, randomGift, began, isDead, isEat, gift) and strings these steps together in its own
// tick; EnemyPattern<Kind> is a friend of the kind so that the fields can stay private. The fields
// every kind has are checked by name and type below; of those a kind may lack (enemy_fields.h), the
// kind states which in its `kFields`, and that statement is checked too. A kind that lacks a field
// only the steps it never calls use (Monster7 has no isEat) simply does not call them.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/enemy_fields.h"
#include "game/enemies/enemy_parts.h"
#include "game/progress/player_health.h"

namespace game {

namespace enemy {
inline constexpr float kTickInterval = 0.2f;  // an enemy thinks at most five times a second
inline constexpr float kWakeDistance = 35;    // wakes when the player's body is nearer than this
inline constexpr float kReach = 2;            // bites at this distance or nearer
inline constexpr float kEatSpeed = 0.4f;      // creeping up to the body once the player is dead
inline constexpr double kRemovalDelay = 5;    // the ragdoll stays this long after death

// The teeth going in, heard on the player's bite source (when the level has one) unless still sounding.
inline void biteSound(PlayerHealth& player) {
  if (engine::AudioSource* s = player.biteAudio.get(); s && !s->isPlaying()) s->play();
}

/// The scene requirements every kind shares, for the kinds' `validate`.
template <class Kind>
void requireKindParts(const Kind& e, const engine::Problems& report) {
  if (e.possibility >= 2 && !e.gift)
    report("gift", "must name a gift template when possibility is 2 or more");
  requireOwnParts(e.object(), report);
}

/// The kinds that die with a cry need the clip.
template <class Kind>
void requireDeathCry(const Kind& e, const engine::Problems& report) {
  requireKindParts(e, report);
  if (!e.deathClip) report("deathClip", "must name the clip played at death");
}

/// The first collider of a shape on the enemy's object, else on its descendants.
template <class Shape>
Shape* firstCollider(const engine::SceneObject& enemy) {
  if (Shape* own = enemy.getComponent<Shape>()) return own;
  return enemy.getComponentInChildren<Shape>(true);
}
}  // namespace enemy

template <class Kind>
struct EnemyPattern {
  template <class Field, class Type>
  static constexpr bool is = std::is_same_v<Field, Type>;
  static_assert(is<decltype(Kind::gift), std::shared_ptr<const engine::ObjectTemplate>>,
                "gift: an object template");
  static_assert(is<decltype(Kind::nav), engine::Ref<engine::NavMeshAgent>>, "nav: a navigation agent");
  static_assert(is<decltype(Kind::anim), engine::Ref<engine::Animator>>, "anim: an animation controller");
  static_assert(is<decltype(Kind::audioSource), engine::Ref<engine::AudioSource>>,
                "audioSource: a sound source");
  static_assert(is<decltype(Kind::playerTransform), engine::Ref<engine::Transform>>,
                "playerTransform: a transform");
  static_assert(is<decltype(Kind::health), float>, "health: a float");
  static_assert(is<decltype(Kind::updateRate), float>, "updateRate: a float");
  static_assert(is<decltype(Kind::attackDamages), int>, "attackDamages: an int");
  static_assert(is<decltype(Kind::possibility), std::int16_t>, "possibility: a short");
  static_assert(is<decltype(Kind::began), bool> && is<decltype(Kind::isDead), bool>, "began, isDead: bools");

  static constexpr enemy::Fields kFields = [] {
    if constexpr (requires { Kind::kFields; })
      return Kind::kFields;
    else
      return enemy::Fields{};
  }();
  static_assert(
      kFields.myTransform ==
          requires(Kind & e) { requires is<decltype(e.myTransform), engine::Ref<engine::Transform>>; },
      "myTransform: a transform, or `.myTransform = false` in the kind's kFields");
  static_assert(
      kFields.randomGift == requires(Kind & e) { requires is<decltype(e.randomGift), std::int16_t>; },
      "randomGift: a short, or `.randomGift = false` in the kind's kFields");

  static float now(const Kind& e) { return float(e.world().time().time); }

  /// On start: the enemy's own parts, the player's body, and a dormant, kinematic body.
  static void fetchParts(Kind& e) {
    e.nav = e.template getComponent<engine::NavMeshAgent>();
    e.anim = e.template getComponent<engine::Animator>();
    e.audioSource = e.template getComponent<engine::AudioSource>();
    e.playerTransform = enemy::findPlayerBody(e.world());
    if constexpr (kFields.myTransform) e.myTransform = &e.transform();
    if (e.nav) e.nav->setEnabled(false);
    if (e.anim) e.anim->setEnabled(false);
    enemy::setBodiesKinematic(e.object(), true);
  }

  /// The gift is decided on start, so that it is fixed before the first hit.
  static void rollGift(Kind& e) { e.randomGift = enemy::rollGift(e.possibility); }

  static bool tickDue(const Kind& e) { return e.updateRate < now(e); }
  static void endTick(Kind& e) { e.updateRate = now(e) + enemy::kTickInterval; }

  /// Straight-line distance to the player's body, read afresh at each test; infinite without a body.
  static float distance(const Kind& e) {
    if constexpr (kFields.myTransform)
      return enemy::distanceBetween(e.myTransform, e.playerTransform);
    else
      return enemy::distanceBetween(engine::Ref<engine::Transform>(&e.transform()), e.playerTransform);
  }

  /// Whether the agent moves at all: "IsWalk" follows this.
  static bool moving(const Kind& e) { return e.nav && e.nav->velocity().lengthSquared() >= 1e-10f; }

  static void wake(Kind& e) {
    if (e.isDead || e.began || !(distance(e) < enemy::kWakeDistance)) return;
    if (e.nav) e.nav->setEnabled(true);
    if (e.anim) e.anim->setEnabled(true);
    e.began = true;
  }

  /// Keeps renewing the destination, also while the agent is stopped for a bite.
  static void chase(Kind& e) {
    if (!e.began || e.isDead || !e.nav || !e.playerTransform) return;
    e.nav->setDestination(e.playerTransform->position());
  }

  /// Within reach: bite the living player, or start eating the dead one. A kind that stands still
  /// (the blind one) keeps its agent stopped when it starts to eat.
  static void attackOrEat(Kind& e, float reach, bool resumeToEat = true) {
    if (!(distance(e) <= reach) || e.isDead || !e.began || e.isEat) return;
    PlayerHealth* player = enemy::playerHealthOf(e.playerTransform);
    if (!player) return;
    if (player->isDead) {
      if (e.anim) {
        e.anim->setBool("IsAttack", false);
        e.anim->setTrigger("IsDown");
      }
      e.isEat = true;
      if (e.nav) {
        e.nav->speed = enemy::kEatSpeed;
        if (resumeToEat) e.nav->resume();
      }
    } else {
      if (e.anim) e.anim->setBool("IsAttack", true);
      player->TakeDamage(e.attackDamages);
      enemy::biteSound(*player);
      if (e.nav) e.nav->stop();
    }
  }

  static void leaveRange(Kind& e, float reach, bool resume = true) {
    if (!(distance(e) > reach) || e.isDead || !e.began) return;
    if (e.anim) e.anim->setBool("IsAttack", false);
    if (resume && e.nav) e.nav->resume();
  }

  /// Once the fall onto the body has played through, the enemy settles to bite it.
  static void watchEating(Kind& e) {
    if (!e.began || !e.isEat || e.isDead || !e.anim) return;
    const engine::AnimatorStateInfo state = e.anim->getCurrentAnimatorStateInfo(0);
    if (state.isName("Down") && state.normalizedTime > 1) {
      e.anim->setTrigger("IsBitting");
      if (e.nav) e.nav->stop();
    }
  }

  /// The growl, replayed no sooner than `interval` seconds of game time after the last one.
  static void periodicSound(Kind& e, float& timer, float interval) {
    if (!(timer < now(e))) return;
    if (e.audioSource) e.audioSource->play();
    timer = now(e) + interval;
  }

  /// Lowers the health; true when this hit is the one that kills.
  static bool takeDamage(Kind& e, int damage) {
    e.health -= float(damage);
    return e.health <= 0 && !e.isDead;
  }

  /// The ragdoll death: every body falls under physics, the enemy's own parts go, the kill is
  /// reported once, the gift may drop, and the body is removed a while later.
  static void ragdollDeath(Kind& e) {
    fall(e);
    removeOwnParts(e);
    if (e.audioSource) {
      e.audioSource->stop();  // the growl ends with the source, not at the end of the frame
      e.world().destroy(e.audioSource.get());
    }
    reportAndLeave(e);
  }

  /// The ragdoll death of the kinds that die with a cry: the sound source stays and plays
  /// `deathClip` once, whatever it was looping before.
  static void ragdollDeathWithClip(Kind& e) {
    fall(e);
    removeOwnParts(e);
    cry(e);
    reportAndLeave(e);
  }

  static void cry(Kind& e) {
    if (!e.audioSource) return;
    e.audioSource->loop = false;
    e.audioSource->setClip(e.deathClip);
    e.audioSource->play();
  }

  /// Dead from now on, its controller off and every body part falling under physics.
  static void fall(Kind& e) {
    e.isDead = true;
    if (e.anim) e.anim->setEnabled(false);
    enemy::setBodiesKinematic(e.object(), false);
  }

  static void removeOwnParts(Kind& e) {
    engine::World& world = e.world();
    if (e.nav) world.destroy(e.nav.get());
    if (e.anim) world.destroy(e.anim.get());
  }

  /// The kill is reported once, the gift may drop, and the body goes a while later.
  static void reportAndLeave(Kind& e) {
    if (PlayerHealth* player = enemy::playerHealthOf(e.playerTransform)) player->UpdateKilled();
    if constexpr (kFields.randomGift)
      if (e.randomGift == 1) dropGift(e);
    e.world().destroy(&e.object(), enemy::kRemovalDelay);
  }

  /// The gift template copied where the enemy stands, with the template's own rotation.
  static void dropGift(Kind& e) {
    if (e.gift) e.world().instantiate(*e.gift, e.transform().position());
  }
};

}  // namespace game
