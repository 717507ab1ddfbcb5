#pragma once
// Monster6: chases like the others and sets "IsWalk" from its agent's pace, growls only once awake,
// and dies with a cry. While blind (set by the level designer or the shooting tutorial) it stands
// still where it is, yet still bites, and eats, a player who walks up to it.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "game/enemies/enemy_fields.h"

namespace engine {
class NavMeshAgent;
class Animator;
class AudioSource;
class AudioClip;
}  // namespace engine

namespace game {

class Monster6 : public engine::Component {
  SHAMBLE_COMPONENT(Monster6)

 public:
  std::shared_ptr<const engine::ObjectTemplate> gift;
  std::shared_ptr<const engine::AudioClip> deathClip;  // played once at death

 private:
  engine::Ref<engine::NavMeshAgent> nav;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Transform> playerTransform;
  engine::Ref<engine::Transform> myTransform;

 public:
  float health = 100;

 private:
  float audioLifeTimer = 0;
  float updateRate = 0;

 public:
  int attackDamages = 100;
  int16_t possibility = 0;

 private:
  int16_t randomGift = 0;

 public:
  bool isBlind = false;  // stands still instead of chasing
  bool began = false;    // the tutorial sets it back to false to wake the monster again

 private:
  bool isDead = false;
  bool isEat = false;

 public:
  void TakeDamageShoot(int damage);

 protected:
  void start() override;
  void update() override;

 private:
  void AudioLife();
  void Move();
  void Idle();

  friend struct EnemyPattern<Monster6>;
};

}  // namespace game
