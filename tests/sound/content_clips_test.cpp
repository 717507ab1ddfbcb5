// Every sound the game plays is shipped and decodes to a sound that can be heard where it is meant, and the
// checker names a clip that content asks for and lacks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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
    std::string error;
    auto clip = engine::readClipFile(fs::path(SHAMBLE_SOURCE_CONTENT) / "sounds" / (name + ".ogg"), &error);
    ASSERT_TRUE(clip) << error;
    auto decoded = clip->decode();
    ASSERT_TRUE(decoded) << decoded.error();
    const std::shared_ptr<const engine::audio::PcmData> pcm = *decoded;
    // The length read from its headers alone is the decoded sound's, every take.
    EXPECT_EQ(pcm->samples.size() / std::size_t(pcm->channels),
              std::size_t(std::llround(clip->length * pcm->sampleRate)) * std::size_t(clip->takes));
    int peak = 0;
    for (std::int16_t v : pcm->samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 32768 / 8) << "barely audible";
    EXPECT_GE(pcm->sampleRate, 22050);
    if (name.starts_with("Music")) {
      EXPECT_EQ(pcm->channels, 2) << "the music beds are stereo";
      EXPECT_GT(clip->length, 10) << "a bed loops under a whole level: too short a loop is heard as one";
    } else if (name.starts_with("Fire")) {
      // The player's own shots are not placed: their street tails are wide, in stereo.
      EXPECT_EQ(pcm->channels, 2);
      EXPECT_GE(clip->takes, 3) << "no two shots in a row alike";
    } else {
      // The mixer places only mono sounds in the street; a stereo one would play everywhere at once.
      EXPECT_EQ(pcm->channels, 1);
      EXPECT_GT(clip->length, 0.05);
    }
  }
}

// The share of a sound's energy above about `hz`, in dB: through four one-pole high-passes in a row
// (24 dB an octave), against the whole.
double shareAbove(std::vector<double> x, int rate, double hz) {
  double all = 0;
  for (double v : x) all += v * v;
  const double rc = 1 / (2 * 3.14159265 * hz), a = rc / (rc + 1.0 / rate);
  for (int stage = 0; stage < 4; ++stage) {
    double last = 0, y = 0;
    for (double& v : x) {
      y = a * (y + v - last);
      last = v;
      v = y;
    }
  }
  double high = 0;
  for (double v : x) high += v * v;
  return 10 * std::log10(high / all);
}

TEST(ContentClips, TheMusicReachesAboveADroneAndEveryLoopJoinsWithoutASeam) {
  for (std::string name : {"MusicMenu", "MusicLevel1", "MusicLevel2", "MusicLevel3", "MusicLevel4",
                           "MusicLevel5", "StreetAmbience", "Helicopter"}) {
    SCOPED_TRACE(name);
    std::string error;
    auto clip = engine::readClipFile(fs::path(SHAMBLE_SOURCE_CONTENT) / "sounds" / (name + ".ogg"), &error);
    ASSERT_TRUE(clip) << error;
    auto decoded = clip->decode();
    ASSERT_TRUE(decoded) << decoded.error();
    const std::shared_ptr<const engine::audio::PcmData> pcm = *decoded;
    const int c = pcm->channels;
    const std::size_t frames = static_cast<std::size_t>(pcm->frames());
    // Round the loop, from its last frame to its first, the sound moves no more than it does anywhere else.
    int step = 0;
    for (std::size_t i = 1; i < frames; ++i)
      for (int k = 0; k < c; ++k)
        step = std::max(step, std::abs(pcm->samples[i * c + k] - pcm->samples[(i - 1) * c + k]));
    for (int k = 0; k < c; ++k)
      EXPECT_LE(std::abs(pcm->samples[k] - pcm->samples[(frames - 1) * c + k]), step) << "channel " << k;
    if (name.starts_with("Music")) {
      // Drums, the arpeggio and the tune's harmonics: not a drone under 2.5 kHz.
      std::vector<double> mono(frames);
      for (std::size_t i = 0; i < frames; ++i) mono[i] = pcm->samples[i * c] + pcm->samples[i * c + c - 1];
      const double above = shareAbove(mono, pcm->sampleRate, 2500);
      std::printf("%-12s %.1f s, %.1f dB of it above 2.5 kHz\n", name.c_str(), clip->length, above);
      EXPECT_GT(above, -38.0) << "the old drones had -44 dB and less";
    }
  }
}

TEST(ContentClips, TheContentIsCompressedAndSmallEnoughForAPhoneToDownload) {
  std::uintmax_t total = 0, sounds = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(SHAMBLE_SOURCE_CONTENT)) {
    if (!e.is_regular_file()) continue;
    total += e.file_size();
    if (e.path().parent_path().filename() == "sounds") {
      sounds += e.file_size();
      EXPECT_EQ(e.path().extension(), ".ogg") << e.path().filename() << ": clips ship compressed";
    }
  }
  std::printf("content: %.2f MB, of it sounds %.2f MB\n", total / 1e6, sounds / 1e6);
  EXPECT_LT(total, 5'000'000u);
}

TEST(ContentClips, TheCheckerNamesAMissingClipAndWhoAsksForIt) {
  // The shipped content, every file linked into a copy but the first street's music.
  fs::path copy = fs::temp_directory_path() / ("shamble-clips-" + std::to_string(getpid()));
  fs::remove_all(copy);
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(SHAMBLE_SOURCE_CONTENT)) {
    fs::path to = copy / fs::relative(e.path(), SHAMBLE_SOURCE_CONTENT);
    if (e.is_directory())
      fs::create_directories(to);
    else if (e.path().filename() != "MusicLevel1.ogg")
      fs::create_symlink(e.path(), to);
  }
  std::string error;
  auto app = app::host::makeApp(engine::AppConfig{}, copy, &error);
  ASSERT_TRUE(app) << error;
  engine::content::CheckResult r = engine::content::checkContent(*engine::content::installed(app->world()));
  std::string text = r.problems.text(copy);
  EXPECT_NE(
      text.find("LevelRig.json: LevelRig/Music: AudioSource.clip: sounds/MusicLevel1.ogg: cannot be read"),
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
    // The clip name follows from the scene name: Level3 must play MusicLevel3.
    EXPECT_EQ(source->clip()->name(), "Music" + name);
    EXPECT_TRUE(source->loop && source->isPlaying() && !source->spatial);
    fs::remove_all(config.dataDir);
  }
}

}  // namespace
