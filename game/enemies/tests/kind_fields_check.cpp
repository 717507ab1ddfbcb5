// A made-up enemy kind put through EnemyPattern's checks, once as it should be and once with each
// fault that used to pass silently. Compiled only (never linked) by the tests in CMakeLists.txt,
// each with its FAULT: 0 builds, any other must stop the build with the message the test names.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "game/enemies/enemy_pattern.h"

#ifndef FAULT
#define FAULT 0
#endif

namespace game {

class Shambler : public engine::Component {
 public:
  std::shared_ptr<const engine::ObjectTemplate> gift;

 private:
  engine::Ref<engine::NavMeshAgent> nav;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Transform> playerTransform;
#if FAULT == 1
  engine::Ref<engine::Transform> myTranform;  // misspelt
#elif FAULT != 3
  engine::Ref<engine::Transform> myTransform;
#endif
#if FAULT == 4
  int health = 500;  // an int takes damage too, rounding differently
#else
  float health = 500;
#endif
  float updateRate = 0;
  int attackDamages = 100;
  int16_t possibility = 0;
#if FAULT == 2
  int randomGift = 0;
#else
  int16_t randomGift = 0;
#endif
  bool began = false;
  bool isDead = false;
  bool isEat = false;
#if FAULT == 5
  // Says it has no gift roll, yet keeps one that the ragdoll death would then never read.
  static constexpr enemy::Fields kFields{.randomGift = false};
#endif

  friend struct EnemyPattern<Shambler>;
};

// Naming the pattern's size makes the compiler build the class, and with it the checks.
static_assert(sizeof(EnemyPattern<Shambler>) > 0);

}  // namespace game
