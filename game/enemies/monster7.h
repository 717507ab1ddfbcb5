#pragma once
// Monster7: never sits down to eat. It bites without stopping, does not take up the chase again by
// itself once out of reach, and over the dead player it stops and bites on with its upper-body
// layer switched off. Growls only once awake.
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

class Monster7 : public engine::Component {
  SHAMBLE_COMPONENT(Monster7)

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

 public:
  void TakeDamageShoot(int damage);

 protected:
  void start() override;
  void update() override;

 private:
  void Dead();
  void PlayAudio();

  friend struct EnemyPattern<Monster7>;
};

}  // namespace game
