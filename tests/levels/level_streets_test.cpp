// The five streets against their missions: what each offers (enemies placed and brought in by waves,
// heads to hit, gas tanks, the helicopter beyond the longest distance), each cleared by the perfect
// head-tapper at the street's own health (the first street's run is tests/level1), and the aims of the
// balance for a person.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/raw_image.h"
#include "game/menus/first_guidance_ui.h"
#include "game/progress/player_health.h"
#include "tests/levels/balance_rows.h"
#include "tests/scripted-player/scripted_player.h"

namespace {

using scripted::LevelPlayer;
using scripted::Profile;

struct Row {
  const char* scene;
  int index;
  int kills;       ///< the kill mission
  int headshots;   ///< the headshot mission (0: none)
  float distance;  ///< the longest distance mission (0: none)
  int clearSlot;   ///< the status slot of the clear-all mission
};
constexpr Row kLevels[] = {
    {"Level1", 1, 50, 15, 1000, 5},  {"Level2", 2, 65, 40, 1100, 5}, {"Level3", 3, 50, 30, 450, 5},
    {"Level4", 4, 100, 75, 1200, 5}, {"Level5", 5, 120, 0, 0, 2},
};

TEST(LevelStreets, OfferWhatTheirMissionsAsk) {
  for (const Row& row : kLevels) {
    SCOPED_TRACE(row.scene);
    LevelPlayer level(row.scene, row.index);
    ASSERT_TRUE(level.ok()) << level.error();
    const scripted::LevelCounts n = level.counts();
    // A margin of a fifth over the kill mission: a player misses some, and some wave enemies come in
    // behind the helicopter's reach.
    EXPECT_GE(n.placed + n.waveEnemies, row.kills * 6 / 5)
        << n.placed << " placed and " << n.waveEnemies << " from " << n.waves << " waves";
    EXPECT_EQ(n.headless, 0) << "every enemy has a head to hit";
    EXPECT_GE(n.placed + n.waveEnemies, row.headshots);
    EXPECT_GE(n.waves, 5);
    EXPECT_GE(n.gasTanks, 8);
    EXPECT_GT(n.helicopterX, row.distance + 20) << "the longest distance comes before the helicopter";
  }
}

// A player who dies in a chapter sees that chapter's report, and Retry brings back that chapter.
TEST(LevelReport, IsTitledForItsLevelAndRetryReloadsIt) {
  for (const Row& row : kLevels) {
    SCOPED_TRACE(row.scene);
    LevelPlayer level(row.scene, row.index);
    ASSERT_TRUE(level.ok()) << level.error();
    engine::World& world = level.world();
    // The first street's guidance pictures, each closed by a touch.
    for (int i = 0; i < 3 && world.findComponent<game::FirstGuidanceUI>(); ++i) level.tap({640, 100});
    world.findComponent<game::PlayerHealth>()->TakeDamage(100000);
    level.finishRun();
    ASSERT_EQ(world.time().timeScale, 0) << "the run ended and was saved";
    for (int f = 0; f < 60; ++f) level.idleFrame();  // the report fades in
    const engine::SceneObject* panel = world.find("Panel");
    ASSERT_TRUE(panel);
    const auto* title = panel->getComponent<engine::RawImage>();
    ASSERT_TRUE(title && title->texture);
    EXPECT_EQ(title->texture->name(), std::string("Report") + row.scene);
    const engine::SceneObject* retry = world.find("RetryButton");
    ASSERT_TRUE(retry && retry->getComponent<engine::RawImage>());
    level.tap(retry->getComponent<engine::RawImage>()->screenRect().centre());
    for (int f = 0; f < 6 * 60 && world.time().timeSinceLevelLoad > 1; ++f) level.idleFrame();
    EXPECT_LT(world.time().timeSinceLevelLoad, 1) << "a scene was loaded";
    EXPECT_EQ(world.activeScene().name, row.scene);
    EXPECT_EQ(world.activeScene().buildIndex, row.index);
  }
}

class LevelWalk : public ::testing::TestWithParam<Row> {};

TEST_P(LevelWalk, TheHeadTapperClearsItAndTheRunIsSavedCleared) {
  const Row& row = GetParam();
  LevelPlayer level(row.scene, row.index);
  ASSERT_TRUE(level.ok()) << level.error();
  const scripted::LevelCounts n = level.counts();
  const scripted::RunResult r = level.play(Profile::Heads, 1200);
  ASSERT_TRUE(r.cleared) << "the run did not end at the helicopter: " << level.where();
  EXPECT_EQ(r.wavesArmed, n.waves) << "every wave came in";
  EXPECT_GE(r.distance, row.distance);
  EXPECT_GT(r.kills, n.placed / 2) << level.where();
  RecordProperty("kills", r.kills);
  RecordProperty("seconds", std::to_string(r.seconds));
  level.finishRun();
  EXPECT_TRUE(level.savedMission(row.clearSlot)) << "the clear-all mark is in the save file";
}

INSTANTIATE_TEST_SUITE_P(Streets, LevelWalk, ::testing::ValuesIn(kLevels + 1, kLevels + 5),
                         [](const ::testing::TestParamInfo<Row>& p) { return std::string(p.param.scene); });

// The balance aims, on a few seeds (the table over twenty is docs/balance.md, made by scripts/balance):
// a person reaches the first street's first distance mission in at least half the runs and clears it
// in at least one in five; each street takes the person a smaller share of its length than the one
// before; and the fifth is cleared in fewer than one run in five.
TEST(Balance, APersonsStreetsGetHarderOneByOne) {
  constexpr int kSeeds = 4;
  std::vector<balance::Row> rows;
  for (int index = 1; index <= 5; ++index)
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
      const std::string scene = "Level" + std::to_string(index);
      LevelPlayer level(scene, index, seed);
      ASSERT_TRUE(level.ok()) << level.error();
      const float street = level.counts().helicopterX + 1.11f;
      rows.push_back({index, "person", seed, street, level.play(Profile::Person, balance::kLimit)});
    }
  std::vector<balance::Figures> f;
  for (int index = 1; index <= 5; ++index) f.push_back(balance::figuresOf(rows, index, "person"));
  const std::string table = balance::summaryTable(rows);
  EXPECT_GE(f[0].reachedFirstDistance * 2, kSeeds) << table;
  EXPECT_GE(f[0].cleared * 5, kSeeds) << table;
  for (int i = 1; i < 5; ++i) EXPECT_LT(f[size_t(i)].medianShare, f[size_t(i) - 1].medianShare) << table;
  EXPECT_LT(f[4].cleared * 5, kSeeds) << table;
  RecordProperty("table", table);
}

}  // namespace
