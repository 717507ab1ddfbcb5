// A gas tank explodes at most once. Its removal waits for the end of the frame, so anything that
// still holds the tank (a damage pass or a shot that listed it) may hit it again in the same frame;
// the tank itself must refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/host/host.h"
#include "engine/core/app.h"
#include "engine/core/world.h"
#include "game/combat/gas_tank_health.h"

namespace {

class GasTankTest : public ::testing::Test {
 protected:
  void SetUp() override { freshTank(); }

  /// A new app with one tank that has started (one app at a time: the old one goes first).
  void freshTank() {
    tank = nullptr;
    world = nullptr;
    app.reset();
    engine::AppConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "shamble-gas-tank-test";
    std::string error;
    app = app::host::makeApp(config, SHAMBLE_SOURCE_CONTENT, &error);
    ASSERT_TRUE(app) << error;
    world = &app->world();
    auto tankTemplate = app->assets().get<engine::ObjectTemplate>("GasTank", &error);
    ASSERT_TRUE(tankTemplate) << error;
    tank = world->instantiate(*tankTemplate, engine::Vec3{0, 0, 0})->getComponent<game::GasTankHealth>();
    ASSERT_TRUE(tank);
    world->step(1.0 / 60);  // the tank starts at full health
  }

  int explosions() const {
    int n = 0;
    world->forEachObject([&](engine::SceneObject& o) { n += o.name() == "Explosion(Clone)" ? 1 : 0; });
    return n;
  }

  std::unique_ptr<engine::App> app;
  engine::World* world = nullptr;
  game::GasTankHealth* tank = nullptr;
};

TEST_F(GasTankTest, ExplodesOnceWhenHitAgainBeforeItsRemoval) {
  tank->TakeDamageShoot(2000);  // a blast
  EXPECT_TRUE(tank->hasExploded());
  EXPECT_EQ(explosions(), 1);
  tank->TakeDamageShoot(2000);  // a second blast of the same frame
  tank->TakeDamageShoot(30);    // and a shot
  EXPECT_EQ(explosions(), 1);
}

TEST_F(GasTankTest, HitsCountDownToAnExplosionAtExactlyZero) {
  struct Case {
    int first, second;
    bool explodedAfterFirst, explodedAfterSecond;
  };
  // 30 + 30 goes below 0; 25 + 25 lands on 0; one 80 is enough at once.
  for (Case c : {Case{30, 30, false, true}, Case{25, 25, false, true}, Case{80, 0, true, true},
                 Case{10, 10, false, false}}) {
    freshTank();
    ASSERT_TRUE(tank);
    tank->TakeDamageShoot(c.first);
    EXPECT_EQ(tank->hasExploded(), c.explodedAfterFirst) << c.first << " then " << c.second;
    if (c.second) tank->TakeDamageShoot(c.second);
    EXPECT_EQ(tank->hasExploded(), c.explodedAfterSecond) << c.first << " then " << c.second;
    EXPECT_EQ(explosions(), c.explodedAfterSecond ? 1 : 0);
  }
}

}  // namespace
