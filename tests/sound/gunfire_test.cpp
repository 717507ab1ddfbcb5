// The guns as the player hears them through the real mixer: no two shots in a row alike, and the heavy
// guns (the shotguns, the AWP, the launcher) weightier in the low end than the rifles.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/host/host.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/present/sound_out.h"

namespace {

namespace fs = std::filesystem;

const char* const kGuns[] = {"FirePistol1", "FireM4A1", "FireSG1",     "FireAK47",  "FireSkorpion",
                             "FireUmp45",   "FireSG2",  "FireAWP",     "FireSG553", "FireDeagle",
                             "FireG36C",    "FireSG3",  "FireLauncher"};

// The player's gun alone in an empty world, heard through an offline output.
struct Range {
  std::unique_ptr<engine::App> app;
  engine::audio::AudioOut out;
  std::unique_ptr<engine::present::SoundOut> sound;
  engine::AudioSource* gun = nullptr;

  explicit Range(std::string& error) {
    engine::AppConfig config;
    config.dataDir = fs::temp_directory_path() / ("shamble-gunfire-" + std::to_string(getpid()));
    app = app::host::makeApp(config, SHAMBLE_SOURCE_CONTENT, &error);
    if (!app || !out.openOffline(&error)) return;
    sound = std::make_unique<engine::present::SoundOut>(app->world(),
                                                        *app->world().system<engine::AudioSystem>(), out);
    gun = app->world().createObject("Gun")->addComponent<engine::AudioSource>();
    gun->playOnAwake = false;
    gun->spatial = false;
    gun->priority = 0;
  }
  // One shot of `clip`, heard to its end: the left channel.
  std::vector<double> shot(const std::shared_ptr<const engine::AudioClip>& clip) {
    gun->setClip(clip);
    gun->play();
    std::vector<double> left;
    std::vector<std::int16_t> mix(engine::audio::AudioOut::kRate / 60 * 2);
    for (int f = 0; f < static_cast<int>((clip->length + 0.1) * 60); ++f) {
      app->world().step(1.0 / 60);
      sound->afterFrame();
      out.render(mix);
      for (std::size_t i = 0; i < mix.size(); i += 2) left.push_back(mix[i] / 32768.0);
    }
    return left;
  }
};

// How alike two sounds are, sample by sample over their first `seconds`: 1 for the same sound.
double likeness(const std::vector<double>& a, const std::vector<double>& b, double seconds) {
  const std::size_t n = std::min({a.size(), b.size(), std::size_t(seconds * engine::audio::AudioOut::kRate)});
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < n; ++i) ab += a[i] * b[i], aa += a[i] * a[i], bb += b[i] * b[i];
  return ab / std::sqrt(aa * bb + 1e-30);
}

// The power below about 150 Hz (four one-pole low-passes in a row) over a shot's first quarter second.
double lowPower(const std::vector<double>& x) {
  const double k = 1 - std::exp(-2 * 3.14159265 * 150 / engine::audio::AudioOut::kRate);
  double y[4] = {0, 0, 0, 0}, sum = 0;
  const std::size_t n = std::min(x.size(), std::size_t(engine::audio::AudioOut::kRate / 4));
  for (std::size_t i = 0; i < n; ++i) {
    double v = x[i];
    for (double& stage : y) v = stage += k * (v - stage);
    sum += v * v;
  }
  return sum / n;
}

TEST(Gunfire, NoTwoShotsInARowAreAlikeAndTheHeavyGunsHitHarder) {
  std::string error;
  Range range(error);
  ASSERT_TRUE(range.gun) << error;
  std::map<std::string, double> low;
  for (const char* name : kGuns) {
    SCOPED_TRACE(name);
    auto clip = range.app->assets().get<engine::AudioClip>(name, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_GE(clip->takes, 3);
    std::vector<double> first = range.shot(clip), second = range.shot(clip), third = range.shot(clip);
    const double alike = std::max(likeness(first, second, 0.3), likeness(second, third, 0.3));
    low[name] = 10 * std::log10((lowPower(first) + lowPower(second) + lowPower(third)) / 3 + 1e-30);
    std::printf("%-13s %d takes, successive shots alike %.2f, low end %.1f dBFS\n", name, clip->takes, alike,
                low[name]);
    EXPECT_LT(alike, 0.95) << "two shots in a row differ";
  }
  for (const char* heavy : {"FireSG1", "FireSG2", "FireSG3", "FireAWP", "FireLauncher"})
    for (const char* rifle : {"FireM4A1", "FireAK47", "FireSG553", "FireG36C"})
      EXPECT_GT(low[heavy], low[rifle] + 3) << heavy << " over " << rifle;
}

}  // namespace
