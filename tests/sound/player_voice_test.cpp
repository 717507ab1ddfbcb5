// The player's voice on the first street: a cry for each blow, the death's for the blow that kills,
// nothing after.
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/host/bridge.h"
#include "app/host/host.h"
#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "game/progress/player_health.h"

namespace {

TEST(PlayerVoice, HurtOnEachBlowThenTheDeathAndThenSilence) {
  engine::AppConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / ("shamble-voice-" + std::to_string(getpid()));
  std::string error;
  auto app = app::host::makeApp(config, SHAMBLE_SOURCE_CONTENT, &error);
  ASSERT_TRUE(app) << error;
  app::host::IdMap ids;
  ASSERT_TRUE(app::host::loadScene(*app, engine::Value("Level1"), ids, &error)) << error;
  app->world().step(1.0 / 60);
  auto* health = app->world().findComponent<game::PlayerHealth>();
  ASSERT_TRUE(health && health->hurtAudio);
  engine::AudioSource& voice = *health->hurtAudio;
  EXPECT_FALSE(voice.isPlaying());

  health->TakeDamage(10);
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_EQ(voice.clip()->name(), "PlayerHurt");
  for (int i = 0; i < 10; ++i) app->world().step(1.0 / 60);
  float crying = voice.time();
  health->TakeDamage(10);  // a blow while still crying out: the cry goes on, not a stutter
  EXPECT_FLOAT_EQ(voice.time(), crying);
  health->TakeDamage(500);
  EXPECT_TRUE(health->isDead);
  EXPECT_EQ(voice.clip()->name(), "PlayerDeath");
  EXPECT_TRUE(voice.isPlaying());
  for (int i = 0; i < 30; ++i) app->world().step(1.0 / 60);
  float at = voice.time();
  health->TakeDamage(10);  // a blow to the dead is not heard: the death goes on
  EXPECT_EQ(voice.clip()->name(), "PlayerDeath");
  EXPECT_FLOAT_EQ(voice.time(), at);
  std::filesystem::remove_all(config.dataDir);
}

}  // namespace
