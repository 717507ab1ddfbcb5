#pragma once
// Monster5: hurts by touch rather than on its tick, once each time it runs into the player, and dies
// playing its own death instead of falling as a ragdoll (its gift is rolled then). Its box collider
// stays off until it wakes; it growls every 4 s, dormant too.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "game/enemies/enemy_fields.h"

namespace engine {
class NavMeshAgent;
class Animator;
class AudioSource;
class BoxCollider;
}  // namespace engine

namespace game {

class Monster5 : public engine::Component {
  SHAMBLE_COMPONENT(Monster5)

 public:
  std::shared_ptr<const engine::ObjectTemplate> gift;

 private:
  engine::Ref<engine::NavMeshAgent> nav;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Transform> playerTransform;

 public:
  float health = 500;

 private:
  float audioDelay = 0;
  float updateRate = 0;

 public:
  int attackDamages = 100;
  int16_t possibility = 0;

 private:
  bool began = false;
  bool isDead = false;
  // The player's colliders now touching the monster's: a touch begins with the first and ends with the
  // last, however many of either side's colliders meet.
  int playerContacts = 0;

 public:
  void TakeDamageShoot(int damage);

 protected:
  void start() override;
  void update() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  void onCollisionExit(const engine::Collision& collision) override;

 private:
  void Dead();
  void PlayAudio();
  engine::BoxCollider* box() const;

  // No myTransform (distances are measured from transform()) and no gift roll kept from start.
  static constexpr enemy::Fields kFields{.myTransform = false, .randomGift = false};
  friend struct EnemyPattern<Monster5>;
};

}  // namespace game
