#pragma once
// Zombi2AI: the plain walker. It never growls (its sound source does whatever the scene has it do,
// such as a moan looping from the start), sets "IsWalk" from its agent's pace and dies with a cry.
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

class Zombi2AI : public engine::Component {
  SHAMBLE_COMPONENT(Zombi2AI)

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
  float updateRate = 0;

 public:
  int attackDamages = 100;
  int16_t possibility = 0;

 private:
  int16_t randomGift = 0;
  bool began = false;
  bool isDead = false;
  bool isEat = false;

 public:
  void TakeDamageShoot(int damage);

 protected:
  void start() override;
  void update() override;

 private:
  void Move();

  friend struct EnemyPattern<Zombi2AI>;
};

}  // namespace game
