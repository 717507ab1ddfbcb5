// Shots and blasts reach the enemy kinds through the routes the kinds join with at registration; a
// kind that is registered but never joined would silently take no damage.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/host/host.h"
#include "engine/core/reflect.h"
#include "game/combat/enemy_kinds.h"
#include "game/combat/gas_tank_health.h"

namespace {

TEST(EnemyKinds, EveryRegisteredKindHasJoinedTheLookUp) {
  app::host::registerAllTypes();
  int registered = 0;
  for (std::string_view kind : game::kEnemyKinds) {
    if (!engine::TypeRegistry::instance().find(kind)) continue;
    ++registered;
    EXPECT_TRUE(game::enemyKindJoined(kind))
        << kind << " is registered but shots and blasts do not look it up";
  }
  EXPECT_GE(registered, 1);
  EXPECT_FALSE(game::enemyKindJoined("GasTankHealth"));
}

TEST(EnemyKinds, OnlyTheKindsCanJoin) {
  EXPECT_THROW(game::joinEnemyKinds<game::GasTankHealth>(), std::logic_error);
  EXPECT_FALSE(game::enemyKindJoined("GasTankHealth"));
}

}  // namespace
