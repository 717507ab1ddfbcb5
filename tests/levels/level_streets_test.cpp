// The five streets against their missions: what each offers (enemies placed and brought in by waves,
// heads to hit, gas tanks, the helicopter beyond the longest distance), each walked from end to end by
// a player who shoots what comes (its health raised so that the walk always finishes), and the two
// aims of the balance: a player tapping bodies reaches the first street's first distance mission and
// does not survive the fifth street.
#include <gtest/gtest.h>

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

class LevelWalk : public ::testing::TestWithParam<Row> {};

TEST_P(LevelWalk, ToTheHelicopterAndTheRunSavedCleared) {
  const Row& row = GetParam();
  LevelPlayer level(row.scene, row.index);
  ASSERT_TRUE(level.ok()) << level.error();
  const scripted::LevelCounts n = level.counts();
  const scripted::RunResult r = level.play(Profile::Heads, 1200, 1e7f);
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
  const scripted::RunResult r = level.play(Profile::Bodies, 900);
  EXPECT_GE(r.distance, 500) << level.where();
}

TEST(Balance, ABodyTapperDoesNotClearTheFifthStreet) {
  LevelPlayer level("Level5", 5);
  ASSERT_TRUE(level.ok()) << level.error();
  const scripted::RunResult r = level.play(Profile::Bodies, 900);
  EXPECT_TRUE(r.died) << level.where();
}

}  // namespace
