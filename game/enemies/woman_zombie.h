#pragma once
// WomanZombie: reaches further than the others (2.5), flinches for 0.75 s when a shot does not kill
// her (once awake, one flinch at a time), growls only once awake and dies with a cry, her own body
// and capsule going with her.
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

class WomanZombie : public engine::Component {
  SHAMBLE_COMPONENT(WomanZombie)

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
  bool began = false;
  bool isDead = false;
  bool isEat = false;
  bool isHit = false;  // a hit reaction is running
  float hitTimer = 0;  // game time at which it ends

 public:
  void TakeDamageShoot(int damage);

 protected:
  void start() override;
  void update() override;

 private:
  void AudioLife();
  void GetHit();

  friend struct EnemyPattern<WomanZombie>;
};

}  // namespace game
