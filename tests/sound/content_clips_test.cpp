// Every sound the game plays is shipped and decodes to a sound that can be heard where it is meant, and the
// checker names a clip that content asks for and lacks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/host/bridge.h"
#include "app/host/host.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/wav.h"
#include "engine/content/content.h"
#include "engine/content/content_check.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace {

namespace fs = std::filesystem;

TEST(ContentClips, EverySoundTheGamePlaysIsShipped) {
  const char* names[] = {
      "FirePistol1",   "FireM4A1",       "FireSG1",          "FireAK47",         "FireSkorpion",
      "FireUmp45",     "FireSG2",        "FireAWP",          "FireSG553",        "FireDeagle",
      "FireG36C",      "FireSG3",        "FireLauncher",     "AwpBullet",        "Reload",
      "ChangeWeapon",  "NoAmmo",         "Zombi2AIGrowl",    "WomanZombieGrowl", "Zombie3AIGrowl",
      "Monster4Growl", "Monster5Growl",  "Monster6Growl",    "Monster7Growl",    "Monster8Growl",
      "Monster9Growl", "Zombi2AIDeath",  "WomanZombieDeath", "Monster6Death",    "Bite",
      "PlayerHurt",    "PlayerDeath",    "GiftPickup",       "Helicopter",       "FootStep1",
      "FootStep2",     "StreetAmbience", "UiClick",          "FleshHit",         "WallHit",
      "TankHit",       "Explosion",      "Headshot",         "MusicMenu",        "MusicLevel1",
      "MusicLevel2",   "MusicLevel3",    "MusicLevel4",      "MusicLevel5"};
  for (const std::string name : names) {
    SCOPED_TRACE(name);
    engine::audio::WavRead wav =
        engine::audio::readWavFile(fs::path(SHAMBLE_SOURCE_CONTENT) / "sounds" / (name + ".wav"));
    ASSERT_TRUE(wav) << wav.error;
    const engine::audio::PcmData& pcm = wav.pcm;
    int peak = 0;
    for (std::int16_t v : pcm.samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 32768 / 8) << "barely audible";
    EXPECT_GE(pcm.sampleRate, 22050);
    if (name.starts_with("Music")) {
      EXPECT_EQ(pcm.channels, 2) << "the music beds are stereo";
      EXPECT_GT(pcm.length(), 10) << "a bed loops under a whole level: too short a loop is heard as one";
    } else {
      // The mixer places only mono sounds in the street; a stereo one would play everywhere at once.
      EXPECT_EQ(pcm.channels, 1);
      EXPECT_GT(pcm.length(), 0.05);
    }
  }
}

TEST(ContentClips, TheCheckerNamesAMissingClipAndWhoAsksForIt) {
  // The shipped content, every file linked into a copy but the first street's music.
  fs::path copy = fs::temp_directory_path() / ("shamble-clips-" + std::to_string(getpid()));
  fs::remove_all(copy);
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(SHAMBLE_SOURCE_CONTENT)) {
    fs::path to = copy / fs::relative(e.path(), SHAMBLE_SOURCE_CONTENT);
    if (e.is_directory())
      fs::create_directories(to);
    else if (e.path().filename() != "MusicLevel1.wav")
      fs::create_symlink(e.path(), to);
  }
  std::string error;
  auto app = app::host::makeApp(engine::AppConfig{}, copy, &error);
  ASSERT_TRUE(app) << error;
  engine::content::CheckResult r = engine::content::checkContent(*engine::content::installed(app->world()));
  std::string text = r.problems.text(copy);
  EXPECT_NE(
      text.find("LevelRig.json: LevelRig/Music: AudioSource.clip: sounds/MusicLevel1.wav: cannot be read"),
      std::string::npos)
      << text;
  fs::remove_all(copy);
}

TEST(ContentClips, EachLevelPlaysItsOwnMusicBed) {
  for (int level = 1; level <= 5; ++level) {
    const std::string name = "Level" + std::to_string(level);
    SCOPED_TRACE(name);
    engine::AppConfig config;
    config.dataDir = fs::temp_directory_path() / ("shamble-music-" + std::to_string(getpid()));
    std::string error;
    auto app = app::host::makeApp(config, SHAMBLE_SOURCE_CONTENT, &error);
    ASSERT_TRUE(app) << error;
    app::host::IdMap ids;
    ASSERT_TRUE(app::host::loadScene(*app, engine::Value(name), ids, &error)) << error;
    engine::SceneObject* music = app->world().find("Music");
    auto* source = music ? music->getComponent<engine::AudioSource>() : nullptr;
    ASSERT_TRUE(source && source->clip());
    EXPECT_EQ(source->clip()->name(), "Music" + name);
    EXPECT_TRUE(source->loop && source->isPlaying() && !source->spatial);
    fs::remove_all(config.dataDir);
  }
}

}  // namespace
