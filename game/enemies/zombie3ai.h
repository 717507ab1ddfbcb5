#pragma once
// Zombie3AI: approaches at its agent's own pace, slows to a walk once within 15 units and breaks into
// a run once a hit leaves it at 100 or less. Its capsule comes on when it wakes; it growls while
// dormant too.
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

class Zombie3AI : public engine::Component {
  SHAMBLE_COMPONENT(Zombie3AI)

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
  bool almostDie = false;  // a hit has left it at 100 or less: it runs from now on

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

  friend struct EnemyPattern<Zombie3AI>;
};

}  // namespace game
