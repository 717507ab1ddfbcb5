// The first street as a player hears it: the game's own sound sources mixed by the real mixer (an offline
// output, rendered frame by frame, so the recording is the same every run), measured like a sound
// engineer would: the loudest sample, the level of a shot against the crowd of growls, a far growl
// against a near one. The figures are printed for the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/host/bridge.h"
#include "app/host/host.h"
#include "engine/audio/audio_system.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/physics/camera.h"
#include "engine/present/sound_out.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60;
constexpr int kFrameSamples = engine::audio::AudioOut::kRate / 60;  // 735 stereo frames

double db(double v) {
  return 20 * std::log10(std::max(v, 1e-9));
}

// The level running with its sound recorded.
struct Street {
  std::unique_ptr<engine::App> app;
  app::host::IdMap ids;
  engine::audio::AudioOut out;
  std::unique_ptr<engine::present::SoundOut> sound;
  std::vector<std::int16_t> recording;              // interleaved stereo
  std::vector<std::pair<int, std::string>> starts;  // frame index of each sound heard starting, its clip

  bool open(std::string* error) {
    engine::AppConfig config;
    config.dataDir = fs::temp_directory_path() / ("shamble-street-mix-" + std::to_string(getpid()));
    app = app::host::makeApp(config, SHAMBLE_SOURCE_CONTENT, error);
    if (!app) return false;
    app->settings().setInt("shoot_tutorial", 1);  // a player who has done the shooting tutorial
    if (!app::host::loadScene(*app, engine::Value("Level1"), ids, error)) return false;
    if (!out.openOffline(error)) return false;
    sound = std::make_unique<engine::present::SoundOut>(app->world(),
                                                        *app->world().system<engine::AudioSystem>(), out);
    return true;
  }
  // One frame of the game, then its sound.
  void frame(const std::function<void(int)>& before = {}) {
    int n = app->world().time().frameCount;
    if (before) before(n);
    std::map<std::uint64_t, std::uint32_t> seen;
    for (const engine::SoundVoice& v : app->world().system<engine::AudioSystem>()->voices())
      seen[v.source.packed()] = v.starts;
    app->world().step(kFrame);
    for (const engine::SoundVoice& v : app->world().system<engine::AudioSystem>()->voices()) {
      auto it = seen.find(v.source.packed());
      if (it == seen.end() || it->second != v.starts) starts.emplace_back(frames(), v.clip->name());
    }
    sound->afterFrame();
    std::size_t at = recording.size();
    recording.resize(at + kFrameSamples * 2);
    out.render(std::span(recording).subspan(at));
  }
  int frames() const { return static_cast<int>(recording.size() / 2 / kFrameSamples); }
  // RMS of both channels over [from, to) seconds of the recording, full scale 1.
  double rms(double from, double to, int channel = -1) const {
    auto a = static_cast<std::size_t>(from * engine::audio::AudioOut::kRate) * 2;
    auto b = std::min(recording.size(), static_cast<std::size_t>(to * engine::audio::AudioOut::kRate) * 2);
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = a; i < b; ++i)
      if (channel < 0 || static_cast<int>(i % 2) == channel)
        sum += double(recording[i]) * recording[i], ++count;
    return count ? std::sqrt(sum / count) / 32768 : 0;
  }
  // Touches `at` where the screen shows it; false (and no touch) while it is off the screen.
  bool pointer(app::host::Phase phase, engine::SceneObject& at) {
    std::string error;
    std::optional<engine::Vec2> p = app::host::screenPointOf(*app, at, &error);
    if (!p || p->x < 0 || p->y < 0 || p->x >= app->screenWidth() || p->y >= app->screenHeight()) return false;
    app::host::feedPointer(*app, phase, *p);
    return true;
  }
  engine::SceneObject* object(const std::string& id) {
    auto it = ids.find(id);
    return it == ids.end() ? nullptr : it->second.get();
  }
};

TEST(StreetMix, AFightNeverClipsLeansToNeitherSideAndTheShotsStandOutAboveTheGrowls) {
  Street s;
  std::string error;
  ASSERT_TRUE(s.open(&error)) << error;
  engine::SceneObject* walk = s.app->world().find("WalkRight");
  engine::SceneObject* zombie = s.object("m4_01");
  ASSERT_TRUE(walk && zombie);
  engine::Transform* torso = zombie->transform().find("Torso");
  ASSERT_TRUE(torso);
  engine::Ref<engine::SceneObject> target(&torso->object());  // none once the zombie is gone
  // Close the three guidance pictures (a touch each), walk right for two and a half seconds, waking the
  // first zombies, then stand and, once the nearest one has come into view, shoot it every half second
  // while the crowd growls.
  bool held = false;
  for (int f = 0; f < 60 * 10; ++f)
    s.frame([&](int n) {
      if (n >= 1 && n <= 6)
        app::host::feedPointer(*s.app, n % 2 ? app::host::Phase::Down : app::host::Phase::Up, {640, 100});
      if (n == 10) s.pointer(app::host::Phase::Down, *walk);
      if (n == 160) s.pointer(app::host::Phase::Up, *walk);
      engine::SceneObject* at = target.get();
      if (n >= 200 && n % 30 == 0 && at) held = s.pointer(app::host::Phase::Down, *at);
      if (n >= 200 && n % 30 == 3 && held) {
        if (at)
          s.pointer(app::host::Phase::Up, *at);
        else
          app::host::feedPointer(*s.app, app::host::Phase::Up, {640, 360});
        held = false;
      }
    });

  int peak = 0, atCeiling = 0;
  for (std::int16_t v : s.recording) {
    peak = std::max(peak, std::abs(int(v)));
    atCeiling += std::abs(int(v)) >= 32767;
  }
  std::vector<double> shots;
  int growls = 0;
  for (auto& [frame, clip] : s.starts) {
    if (clip.rfind("Fire", 0) == 0) shots.push_back(frame * kFrame);
    if (clip.find("Growl") != std::string::npos) ++growls;
  }
  ASSERT_GE(shots.size(), 3u) << "the player shot";
  // Each shot against the crowd just before it (growls and music), where the crowd is loudest: the
  // shot's first 80 ms over the 100 ms before it.
  double worstCrowd = -200, worstShot = 0, worstMargin = 200;
  for (double t : shots) {
    double crowd = db(s.rms(t - 0.12, t - 0.02)), shot = db(s.rms(t, t + 0.08));
    if (crowd > worstCrowd) worstCrowd = crowd, worstShot = shot, worstMargin = shot - crowd;
  }
  // The player's own sounds are centred: over the fight, and in its busiest second, neither side leans.
  const double fightFrom = shots.front(), fightTo = s.frames() * kFrame;
  double busiest = fightFrom, busiestLevel = 0;
  for (double t = fightFrom; t + 1 <= fightTo; t += 0.1)
    if (double level = s.rms(t, t + 1); level > busiestLevel) busiestLevel = level, busiest = t;
  const double fightLean = db(s.rms(fightFrom, fightTo, 0) / s.rms(fightFrom, fightTo, 1)),
               busyLean = db(s.rms(busiest, busiest + 1, 0) / s.rms(busiest, busiest + 1, 1));
  std::printf(
      "street mix: %zu shots, %d growls started; peak %d (%.2f dBFS), %d samples at full scale;"
      " before the shot heard against the loudest crowd: crowd %.1f dBFS, shot %.1f dBFS, %.1f dB above;"
      " the fight's RMS left %.1f, right %.1f dBFS (busiest second from %.1f s: left over right %+.1f dB);"
      " %s\n",
      shots.size(), growls, peak, db(peak / 32768.0), atCeiling, worstCrowd, worstShot, worstMargin,
      db(s.rms(fightFrom, fightTo, 0)), db(s.rms(fightFrom, fightTo, 1)), busiest, busyLean,
      s.sound->figures().text().c_str());
  EXPECT_LT(std::abs(fightLean), 2.0) << "left over right, the whole fight";
  EXPECT_LT(std::abs(busyLean), 2.0) << "left over right, its busiest second";
  EXPECT_EQ(atCeiling, 0);
  EXPECT_LE(peak, std::lround(engine::audio::AudioOut::kCeiling * 32767));
  EXPECT_GT(worstMargin, 6.0) << "a shot stands out above the crowd";
  EXPECT_GT(worstCrowd, -30.0) << "a growl was sounding before a shot";
}

// One zombie growling alone where it stands in the street, heard from the camera at the start.
struct LoneGrowl {
  double left = 0, right = 0;
};
LoneGrowl growlOf(const std::string& id) {
  Street s;
  std::string error;
  EXPECT_TRUE(s.open(&error)) << error;
  engine::SceneObject* zombie = s.object(id);
  EXPECT_TRUE(zombie);
  if (!zombie) return {};
  // Every other source in the street is silenced, so only this growl reaches the recording.
  for (engine::Component* c : s.app->world().findComponents(engine::typeOf<engine::AudioSource>(), true))
    if (&c->object() != zombie) static_cast<engine::AudioSource*>(c)->volume = 0;
  for (int f = 0; f < 90; ++f) s.frame();
  return {s.rms(0.2, 1.5, 0), s.rms(0.2, 1.5, 1)};
}

TEST(StreetMix, AFarGrowlIsQuieterThanANearOneAndComesFromItsSide) {
  LoneGrowl nearGrowl = growlOf("m4_01"), farGrowl = growlOf("m4_05");
  double nearLevel = std::hypot(nearGrowl.left, nearGrowl.right),
         farLevel = std::hypot(farGrowl.left, farGrowl.right);
  std::printf(
      "lone growls: near (40 units along) %.1f dBFS, far (108 units along) %.1f dBFS, %.1f dB quieter;"
      " near right over left %.1f dB\n",
      db(nearLevel), db(farLevel), db(nearLevel / farLevel), db(nearGrowl.right / nearGrowl.left));
  EXPECT_GT(db(nearLevel), -40.0);
  EXPECT_GT(db(nearLevel / farLevel), 6.0);
  // The street runs to the camera's right: so do its zombies.
  EXPECT_GT(nearGrowl.right, nearGrowl.left * 1.5);
  EXPECT_LT(db(nearGrowl.right / nearGrowl.left), 15.0) << "heard in the left ear too, through earphones";
  // And the recording is the same every run.
  LoneGrowl again = growlOf("m4_01");
  EXPECT_EQ(again.left, nearGrowl.left);
  EXPECT_EQ(again.right, nearGrowl.right);
}

TEST(StreetMix, ThePlayersOwnSoundsAreCentredAndSteadyWhereverTheCameraIs) {
  Street s;
  std::string error;
  ASSERT_TRUE(s.open(&error)) << error;
  engine::SceneObject* player = s.app->world().find("Player");
  engine::Camera* camera = engine::Camera::main(s.app->world());
  ASSERT_TRUE(player && camera);
  for (engine::Component* c : s.app->world().findComponents(engine::typeOf<engine::AudioSource>(), true))
    static_cast<engine::AudioSource*>(c)->volume = 0;
  std::vector<engine::AudioSource*> own = player->getComponentsInChildren<engine::AudioSource>(true);
  ASSERT_GE(own.size(), 6u)
      << "the gun, the spent case, the change and reload, the voice, the bite, the steps";
  // Each of them plays a mono cry (a stereo clip would be centred whatever the source) from three places
  // of the camera: where the level puts it, and well to either side and above.
  auto cry = s.app->assets().get<engine::AudioClip>("PlayerHurt", &error);
  ASSERT_TRUE(cry) << error;
  const engine::Vec3 home = camera->object().transform().position();
  int heard = 0;
  for (engine::AudioSource* source : own) {
    if (!source->isActiveAndEnabled()) continue;  // a gun not in hand
    ++heard;
    SCOPED_TRACE(source->object().name());
    source->volume = 1;
    source->setClip(cry);
    std::vector<double> levels;
    for (engine::Vec3 shift : {engine::Vec3{0, 0, 0}, engine::Vec3{-15, 0, 0}, engine::Vec3{15, 6, 0}}) {
      camera->object().transform().setPosition(home + shift);
      source->play();
      const double from = s.frames() * kFrame;
      for (int f = 0; f < 24; ++f) s.frame();
      const double left = s.rms(from + 0.05, from + 0.35, 0), right = s.rms(from + 0.05, from + 0.35, 1);
      ASSERT_GT(left + right, 1e-3) << "heard";
      // Within 15 % of the centre: the louder side at most 1.35 dB over the other.
      EXPECT_LT(std::abs(db(left / right)), 1.35) << "left " << db(left) << ", right " << db(right);
      levels.push_back(db(std::hypot(left, right)));
    }
    EXPECT_LT(
        *std::max_element(levels.begin(), levels.end()) - *std::min_element(levels.begin(), levels.end()),
        1.0)
        << "as loud wherever the camera is";
    source->stop();
    source->volume = 0;
    camera->object().transform().setPosition(home);
  }
  EXPECT_GE(heard, 5);
}

}  // namespace
