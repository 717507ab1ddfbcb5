/*
 * Releases waves of enemies over time once the player's feet enter a trigger volume. Entering it
 * hands two shared lists and a pace to a spawner that idles until then. From there the spawner's
 * update takes the turns: each makes at most one copy of the current slot's template at a random
 * point, then moves on to the next slot. The points and the parent for the copies are collected in
 * start, so later additions to the level go unnoticed. The reflect functions register the fields
 * and attach the checks on level data.
 */
#include "game/enemies/enemy_spawn.h"

#include <cmath>
#include <string>

#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/shared_list.h"
#include "engine/core/world.h"
#include "engine/nav/standing_check.h"
#include "engine/physics/collider.h"

namespace game {

// ---- the spawner -----------------------------------------------------------------------------------

void EnemySpawn::BuildEnemies(std::shared_ptr<EnemyTemplates> enemyType, float rate,
                              std::shared_ptr<EnemyCounts> amount) {
  enemyAmount = std::move(amount);
  enemy = std::move(enemyType);
  enemyRate = rate;
  enemyCmd = true;
  i = 0;
}

void EnemySpawn::start() {
  spawnTransform.clear();
  // The spawner's own transform is in the list too, so one with two child points picks among three
  // places. A transform nested below a point counts as a further point.
  for (engine::Transform* point : object().getComponentsInChildren<engine::Transform>())
    spawnTransform.emplace_back(point);
  if (engine::SceneObject* game = world().findWithTag("Game")) enemyParent = &game->transform();
}

void EnemySpawn::update() {
  // A used-up wave does not disarm the spawner: its turns go on, with nothing to make, until
  // another wave replaces it.
  if (!enemyCmd || !enemyAmount || enemyAmount->empty()) return;
  EnemyCounts& counts = *enemyAmount;
  if (size_t(i) >= counts.size()) i = 0;  // the wave's list was shortened under the spawner
  const float now = float(world().time().time);
  if (counts[size_t(i)] >= 1 && enemyDelay < now) {
    // The count drops before the template is looked up, so a slot without one runs down like the
    // others.
    --counts[size_t(i)];
    spawnOne(enemy && size_t(i) < enemy->size() ? (*enemy)[size_t(i)].get() : nullptr);
  }
  // An empty slot uses up its turn as well. With counts {2, 0} and a rate of 3, slot 0 makes a
  // copy, slot 1 passes without one, and the second copy comes about 6 seconds after the first.
  if (enemyDelay < now) {
    i = int16_t(i + 1);
    if (size_t(i) == counts.size()) i = 0;
    enemyDelay = now + enemyRate;
  }
}

void EnemySpawn::spawnOne(const engine::ObjectTemplate* kind) {
  // The pick has to stay below the size: 0, 1 or 2 for three points. It is drawn before the check
  // for a missing template, so such a turn still takes a random number.
  const int pick = engine::App::current().random().range(0, int(spawnTransform.size()));
  engine::Transform* point = spawnTransform.empty() ? nullptr : spawnTransform[size_t(pick)].get();
  if (!point) point = &transform();  // a spawn point removed since the start: the spawner's own place
  if (!kind) return;                 // a slot without a template (the checker reports it)
  world().instantiate(*kind, point->position(), std::nullopt, enemyParent.get());
}

void EnemySpawn::reflect(engine::TypeBuilder<EnemySpawn>& t) {
  using engine::Access;
  t.field("enemy", &EnemySpawn::enemy, Access::Private)
      .field("spawnTransform", &EnemySpawn::spawnTransform, Access::Private)
      .field("enemyRate", &EnemySpawn::enemyRate, Access::Private)
      .field("enemyDelay", &EnemySpawn::enemyDelay, Access::Private)
      .field("enemyAmount", &EnemySpawn::enemyAmount, Access::Private)
      .field("i", &EnemySpawn::i, Access::Private)
      .field("enemyCmd", &EnemySpawn::enemyCmd, Access::Private)
      .field("enemyParent", &EnemySpawn::enemyParent, Access::Private)
      .op("BuildEnemies", &EnemySpawn::BuildEnemies)
      .validate([](const EnemySpawn& s, const engine::Problems& report) {
        // Each spawn point, as the start collects them, is where an enemy of the wave is put down.
        const auto* standing = s.world().system<engine::StandingCheck>();
        // An inactive spawner, or a world with no standing check, gets no report. The points are
        // collected afresh because spawnTransform is filled only in start.
        if (!standing || !s.object().activeInHierarchy()) return;
        for (engine::Transform* point : s.object().getComponentsInChildren<engine::Transform>())
          if (std::string why = standing->whyNot(point->position()); !why.empty())
            report("", "spawn point " + point->object().name() + " " + why);
      });
}

// ---- the trigger -----------------------------------------------------------------------------------

void EnemyTrigger::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("PlayerFoot")) return;
  if (EnemySpawn* spawn = enemySpawn.get()) spawn->BuildEnemies(enemiesType, enemyRate, enemyAmount);
  // Another entry during the delay arms the spawner again, but with the same list and its lowered
  // counts: the wave restarts at slot 0 without gaining enemies.
  world().destroy(&object(), kRemovalDelay);
}

namespace {

void checkTrigger(const EnemyTrigger& t, const engine::Problems& report) {
  const size_t slots = t.enemyAmount ? t.enemyAmount->size() : 0;
  if (slots == 0) report("enemyAmount", "must give at least one count (one per slot of the wave)");
  for (size_t k = 0; t.enemyAmount && k < slots; ++k)
    if ((*t.enemyAmount)[k] < 0)
      report("enemyAmount", "[" + std::to_string(k) + "]: a count cannot be negative");
  const size_t kinds = t.enemiesType ? t.enemiesType->size() : 0;
  // Spare templates are accepted: two counts with three templates pass, and the third is never
  // used.
  if (kinds < slots)
    report("enemiesType", "needs a template for each of the " + std::to_string(slots) +
                              " counts (slot k makes enemiesType[k]), has " + std::to_string(kinds));
  for (size_t k = 0; k < kinds && k < slots; ++k)
    if (!(*t.enemiesType)[k])
      report("enemiesType", "[" + std::to_string(k) + "]: must name an enemy template");
  if (!t.enemySpawn) report("enemySpawn", "must name the EnemySpawn that the wave comes from");
  // Written as a negation so that NaN, which fails the comparison, is reported too; positive
  // infinity passes it and needs the second test.
  if (!(t.enemyRate >= 0) || std::isinf(t.enemyRate))
    report("enemyRate", "must be 0 or more seconds between turns");
  bool volume = false;
  for (engine::Collider* c : t.object().getComponents<engine::Collider>()) volume = volume || c->isTrigger;
  if (!volume)
    report("", "the trigger's object needs a collider with isTrigger set, for the player's feet to enter");
}
}  // namespace

void EnemyTrigger::reflect(engine::TypeBuilder<EnemyTrigger>& t) {
  t.field("enemiesType", &EnemyTrigger::enemiesType)
      .field("enemySpawn", &EnemyTrigger::enemySpawn)
      .field("enemyRate", &EnemyTrigger::enemyRate)
      .field("enemyAmount", &EnemyTrigger::enemyAmount)
      .validate(checkTrigger);
}

}  // namespace game
