// The five streets against their missions: what each offers (enemies placed and brought in by waves,
// heads to hit, gas tanks, the helicopter beyond the longest distance), each walked from end to end by
// a player who shoots what comes (its health raised so that the walk always finishes), and the two
// aims of the balance: a player tapping bodies reaches the first street's first distance mission and
// does not survive the fifth street.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/raw_image.h"
#include "game/menus/first_guidance_ui.h"
#include "game/progress/player_health.h"
#include "tests/levels/scripted_player.h"

namespace {

using levels::LevelPlayer;
using levels::Style;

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
    const levels::LevelCounts n = level.counts();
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

TEST_P(LevelWalk, ToTheHelicopterAndTheRunSavedCleared) {
  const Row& row = GetParam();
  LevelPlayer level(row.scene, row.index);
  ASSERT_TRUE(level.ok()) << level.error();
  const levels::LevelCounts n = level.counts();
  const levels::RunResult r = level.play(Style::Heads, 1200, 1e7f);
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

TEST(Balance, ABodyTapperReachesTheFirstStreetsFirstDistance) {
  LevelPlayer level("Level1", 1);
  ASSERT_TRUE(level.ok()) << level.error();
  const levels::RunResult r = level.play(Style::Bodies, 900);
  EXPECT_GE(r.distance, 500) << level.where();
}

TEST(Balance, ABodyTapperDoesNotClearTheFifthStreet) {
  LevelPlayer level("Level5", 5);
  ASSERT_TRUE(level.ok()) << level.error();
  const levels::RunResult r = level.play(Style::Bodies, 900);
  EXPECT_TRUE(r.died) << level.where();
}

}  // namespace
