#pragma once
// Monster9: walks at 1.5 until it is first hit, dormant or not, and runs at 4 from then on, also when
// it comes to eat. Growls every 8 s, dormant too.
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

class Monster9 : public engine::Component {
  SHAMBLE_COMPONENT(Monster9)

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
  bool shooted = false;  // set by every hit; makes it run

 public:
  void TakeDamageShoot(int damage);

 protected:
  void start() override;
  void update() override;

 private:
  void Dead();
  void PlayAudio();
  void RunNow();
  void WalkNow();

  friend struct EnemyPattern<Monster9>;
};

}  // namespace game
