#pragma once
// Monster4: the plainest enemy. Lies dormant until the player's body comes near, then chases it on the
// navigation mesh, bites when within reach, eats the body once the player is dead, and falls as a
// ragdoll when its health runs out. The steps every kind shares live in enemy_pattern.h.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "game/enemies/enemy_fields.h"

namespace engine {
class NavMeshAgent;
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class Monster4 : public engine::Component {
  SHAMBLE_COMPONENT(Monster4)

  // Fields in the order the kind declares them; access switches along the way.
 public:
  std::shared_ptr<const engine::ObjectTemplate> gift;  // left behind at death, 1 in `possibility`

 private:
  engine::Ref<engine::NavMeshAgent> nav;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::AudioSource> audioSource;  // its clip is the growl
  engine::Ref<engine::Transform> playerTransform;
  engine::Ref<engine::Transform> myTransform;

 public:
  float health = 500;

 private:
  float audioDelay = 0;  // game time before which the growl is not replayed
  float updateRate = 0;  // game time after which the next tick runs

 public:
  int attackDamages = 100;
  int16_t possibility = 0;

 private:
  int16_t randomGift = 0;  // rolled on start; the gift drops only when it is 1
  bool began = false;
  bool isDead = false;
  bool isEat = false;

 public:
  void TakeDamageShoot(int damage);

 protected:
  void start() override;
  void update() override;

 private:
  void Dead();
  void PlayAudio();

  friend struct EnemyPattern<Monster4>;
};

}  // namespace game
