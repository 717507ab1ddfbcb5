/*
 * Checks the sound setting through a real settings file: change it, write it, open the file with a
 * second store as a next run would, and read it back clamped.
 */
#include "engine/audio/sound_setting.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/settings.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(SoundSetting, KeptInTheSettingsStoreBetweenRuns) {
  fs::path dir = fs::temp_directory_path() / ("shamble-sound-setting-" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    // This store is destroyed before the next one opens the same file, so the values read back
    // have to come from the file.
    engine::Settings store;
    store.open(dir / "settings.json", [](const std::string&) {});
    SoundSetting s = SoundSetting::read(store);
    EXPECT_EQ(s.volume, 100);
    EXPECT_FALSE(s.muted);
    s.step(-30);
    s.toggleMute();
    s.write(store);
    EXPECT_EQ(s.text(), "sound muted");
    EXPECT_EQ(s.gain(), 0.0f);
  }
  engine::Settings next;  // the next run
  next.open(dir / "settings.json", [](const std::string&) {});
  SoundSetting s = SoundSetting::read(next);
  // 100 - 30, kept beside the mute.
  EXPECT_EQ(s.volume, 70);
  EXPECT_TRUE(s.muted);
  s.step(10);  // turning it up unmutes
  EXPECT_FALSE(s.muted);
  EXPECT_EQ(s.text(), "sound 80%");
  s.step(500);
  EXPECT_EQ(s.volume, 100);
  next.setInt(SoundSetting::kVolumeKey, -40);  // a hand-edited store
  EXPECT_EQ(SoundSetting::read(next).volume, 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
