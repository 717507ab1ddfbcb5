#pragma once
// Waves. An EnemyTrigger is a trigger volume on the player's path: when the player's feet step in, it
// arms its EnemySpawn with a wave (enemy templates, a count for each, a pace) and removes itself. The
// armed spawner makes one turn every `enemyRate` seconds, taking the templates in cyclic order and
// copying at most one enemy a turn at one of its spawn points; the copies are ordinary dormant enemies.
//
// The wave's counts are one list shared by the trigger and the spawner: the spawner counts it down in
// place, and it stays the spawner's after the trigger's object is gone.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/shared_list.h"
#include "engine/core/world.h"

namespace game {

/// Enemies still to be made, per slot of a wave.
using EnemyCounts = std::vector<int16_t>;
/// The enemy templates of a wave, one per slot.
using EnemyTemplates = std::vector<std::shared_ptr<const engine::ObjectTemplate>>;

class EnemySpawn : public engine::Component {
  SHAMBLE_COMPONENT(EnemySpawn)

 public:
  /// Arms the spawner with a wave: the lists are shared with the caller, not copied. Restarts at slot 0;
  /// the turn already due keeps its time.
  void BuildEnemies(std::shared_ptr<EnemyTemplates> enemyType, float rate,
                    std::shared_ptr<EnemyCounts> amount);

 protected:
  void start() override;
  void update() override;

 private:
  std::shared_ptr<EnemyTemplates> enemy;
  std::vector<engine::Ref<engine::Transform>> spawnTransform;  // itself, then its active descendants
  float enemyRate = 0;
  float enemyDelay = 0;  // game time after which the next turn is due
  std::shared_ptr<EnemyCounts> enemyAmount;
  int16_t i = 0;  // the current slot
  bool enemyCmd = false;
  engine::Ref<engine::Transform> enemyParent;  // the level's "Game" object, where enemies live

  void spawnOne(const engine::ObjectTemplate* kind);
};

class EnemyTrigger : public engine::Component {
  SHAMBLE_COMPONENT(EnemyTrigger)

 public:
  static constexpr double kRemovalDelay = 0.2;

  std::shared_ptr<EnemyTemplates> enemiesType = std::make_shared<EnemyTemplates>();
  engine::Ref<EnemySpawn> enemySpawn;
  float enemyRate = 0;
  std::shared_ptr<EnemyCounts> enemyAmount = std::make_shared<EnemyCounts>();

 protected:
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
