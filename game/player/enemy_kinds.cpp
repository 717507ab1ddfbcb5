/*
 * Turns the fixed list of enemy class names into a cached table of types and damage operations,
 * then walks that table against the struck object to deal damage.
 */
#include "game/player/enemy_kinds.h"

#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace game {
namespace {

struct Kind {
  const engine::TypeInfo* type = nullptr;
  const engine::OpInfo* takeDamage = nullptr;
};

// Resolved again whenever classes were registered since the last look-up.
const std::array<Kind, kEnemyKinds.size()>& kinds() {
  static std::array<Kind, kEnemyKinds.size()> resolved;
  // The largest size_t matches no real class count, so the first call resolves.
  static size_t registeredWhenResolved = size_t(-1);
  const engine::TypeRegistry& registry = engine::TypeRegistry::instance();
  if (registry.all().size() != registeredWhenResolved) {
    registeredWhenResolved = registry.all().size();
    for (size_t i = 0; i < kEnemyKinds.size(); ++i) {
      const engine::TypeInfo* type = registry.find(kEnemyKinds[i]);
      const engine::OpInfo* op = type && type->isComponent ? type->op("TakeDamageShoot") : nullptr;
      // Both pointers are set or neither is, so callers need to test only type.
      resolved[i] = op ? Kind{type, op} : Kind{};
    }
  }
  return resolved;
}

}  // namespace

void damageEnemyKinds(engine::SceneObject& struck, int damage, const std::function<void()>& afterEach) {
  for (const Kind& kind : kinds()) {
    if (!kind.type) continue;
    engine::Component* enemy = struck.getComponentInParent(*kind.type);
    if (!enemy) continue;
    kind.takeDamage->call(enemy, {engine::Value(damage)}, nullptr);
    // The default argument is an empty function, and calling one throws std::bad_function_call.
    if (afterEach) afterEach();
  }
}

}  // namespace game
