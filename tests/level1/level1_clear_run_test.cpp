// Level 1 from end to end, played through the touch screen and the walk buttons by the scripted
// player that taps heads: it taps past the guidance pictures, walks right, stands to shoot what comes,
// reloads or changes weapon when the one in hand runs dry and walks on. The waves come in along the
// street, and at its far end the helicopter takes the player aboard: the run ends cleared and saved.
#include <gtest/gtest.h>

#include "game/player/player_controll.h"
#include "game/progress/player_health.h"
#include "tests/scripted-player/scripted_player.h"

namespace {

TEST(Level1Run, WalkTheStreetShootingAndReachTheHelicopter) {
  scripted::LevelPlayer level("Level1", 1);
  ASSERT_TRUE(level.ok()) << level.error();
  const scripted::LevelCounts n = level.counts();
  ASSERT_GE(n.waves, 5) << "Level1 has waves along its street";

  const scripted::RunResult r = level.play(scripted::Profile::Heads, 600);
  ASSERT_TRUE(r.cleared || r.died) << "the run did not end: " << level.where();
  EXPECT_TRUE(r.cleared) << "the player died on the street: " << level.where();
  EXPECT_GT(r.health, 0) << level.where();
  EXPECT_GT(r.distance, 1381) << "the helicopter stands at the far end";
  EXPECT_EQ(r.wavesArmed, n.waves) << "every wave came in";
  RecordProperty("kills", r.kills);
  RecordProperty("seconds", std::to_string(r.seconds));
  // More than the street had placed in it, so the waves' enemies fell too; no more than it holds.
  EXPECT_GT(r.kills, n.placed) << n.waveEnemies << " came in waves: " << level.where();
  EXPECT_LE(r.kills, n.placed + n.waveEnemies);

  // The run ends through the death path: 5 s later the game stands still and the run is saved.
  level.finishRun(6);
  EXPECT_EQ(level.world().time().timeScale, 0);
  EXPECT_EQ(level.world().findWithTag("Game"), nullptr) << "the enemies went with the Game object";
  EXPECT_TRUE(level.savedMission(5)) << "the clear-all mission is in the save file";
}

// The guidance pictures that open the level hold the player until three taps have read them.
TEST(Level1Run, TheGuidancePicturesHoldThePlayerUntilRead) {
  scripted::LevelPlayer level("Level1", 1);
  ASSERT_TRUE(level.ok()) << level.error();
  level.idleFrame();
  game::PlayerControll* player = level.world().findComponent<game::PlayerControll>();
  ASSERT_TRUE(player);
  EXPECT_FALSE(player->enabled());
  EXPECT_TRUE(level.readGuidance()) << "the guidance pictures are read";
}

}  // namespace
