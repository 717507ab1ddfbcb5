/*
 * Keeps one route per enemy kind in a table indexed by the kind's place in kEnemyKinds, so the
 * order of damage does not depend on the order of joining. Joining fills a place; the look-ups
 * walk the table and skip places still empty.
 */
#include "game/combat/enemy_kinds.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/scene_object.h"

namespace game {
namespace {

// A local static is built on first use, so a kind may join even during static initialisation.
std::array<EnemyKindRoute, kEnemyKinds.size()>& routes() {
  static std::array<EnemyKindRoute, kEnemyKinds.size()> table;
  return table;
}

// An unknown name gives kEnemyKinds.size(), so callers must check before indexing.
size_t placeOf(std::string_view kind) {
  return size_t(std::find(kEnemyKinds.begin(), kEnemyKinds.end(), kind) - kEnemyKinds.begin());
}

}  // namespace

void joinEnemyKind(std::string_view kind, EnemyKindRoute route) {
  size_t at = placeOf(kind);
  if (at == kEnemyKinds.size() || !route.findInParent || !route.takeDamageShoot)
    throw std::logic_error("\"" + std::string(kind) +
                           "\" is not an enemy kind that shots and blasts look up");
  routes()[at] = route;
}

bool enemyKindJoined(std::string_view kind) {
  size_t at = placeOf(kind);
  return at < kEnemyKinds.size() && routes()[at].findInParent;
}

bool isEnemyKind(const engine::SceneObject& struck) {
  auto& struckObject = const_cast<engine::SceneObject&>(struck);
  return std::any_of(routes().begin(), routes().end(),
                     [&](const EnemyKindRoute& r) { return r.findInParent && r.findInParent(struckObject); });
}

void damageEnemyKinds(engine::SceneObject& struck, int damage, const std::function<void()>& afterEach) {
  for (const EnemyKindRoute& route : routes()) {
    // Joining refuses a half-filled route, so this one pointer vouches for both.
    if (!route.findInParent) continue;
    engine::Component* enemy = route.findInParent(struck);
    if (!enemy) continue;
    route.takeDamageShoot(*enemy, damage);
    if (afterEach) afterEach();
  }
}

}  // namespace game
