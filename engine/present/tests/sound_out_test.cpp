// The sound sources heard through an offline mixer: voices started and stopped, the budget, the
// listener on the camera and the volumes.
#include "engine/present/sound_out.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/physics/camera.h"

namespace engine::present {
namespace {

// A clip of a tone, as if read from a file.
std::shared_ptr<const engine::AudioClip> toneClip(const std::string& name, double hz, double seconds) {
  auto pcm = std::make_shared<engine::audio::PcmData>();
  pcm->sampleRate = 22050, pcm->channels = 1, pcm->bitsPerSample = 16;
  pcm->samples.resize(static_cast<std::size_t>(seconds * 22050));
  for (std::size_t i = 0; i < pcm->samples.size(); ++i)
    pcm->samples[i] = static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * hz * i / 22050));
  auto clip = std::make_shared<engine::AudioClip>();
  clip->setName(name);
  clip->length = pcm->length();
  clip->pcm = pcm;
  clip->file = name + ".wav";
  return clip;
}

class SoundOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(out.openOffline(error)) << error;
    engine::registerAudioTypes();
    engine::registerType<engine::Camera>();
    system = &engine::installAudio(app.world());
    engine::SceneObject* eye = app.world().createObject("Eye");
    eye->setTag("MainCamera");
    eye->transform().setPosition({0, 0, -10});
    eye->addComponent<engine::Camera>();
  }
  engine::AudioSource* source(const std::string& name, std::shared_ptr<const engine::AudioClip> clip,
                              engine::Vec3 at = {}, int priority = 128) {
    engine::SceneObject* o = app.world().createObject(name);
    o->transform().setPosition(at);
    auto* s = o->addComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->priority = priority;
    s->setClip(std::move(clip));
    return s;
  }
  // One frame of the game and of its sound; the mix's left and right RMS.
  std::pair<double, double> frame(SoundOut& sound) {
    app.world().step(1.0 / 60);
    sound.afterFrame();
    std::vector<std::int16_t> mix(735 * 2);
    out.render(mix);
    double l = 0, r = 0;
    for (std::size_t i = 0; i < mix.size(); i += 2)
      l += double(mix[i]) * mix[i], r += double(mix[i + 1]) * mix[i + 1];
    return {std::sqrt(l / 735), std::sqrt(r / 735)};
  }

  engine::audio::AudioOut out;
  engine::App app{engine::AppConfig{}};
  engine::AudioSystem* system = nullptr;
};

TEST_F(SoundOutTest, SourcesStartAndStopVoices) {
  SoundOut sound(app.world(), *system, out);
  engine::AudioSource* radio = source("Radio", toneClip("hum", 220, 1));
  radio->loop = true;
  frame(sound);
  radio->play();
  frame(sound);
  EXPECT_EQ(sound.playingCount(), 1);
  radio->stop();
  frame(sound);
  EXPECT_EQ(sound.playingCount(), 0);
  // A removed source falls silent too, and a clip made in code (no samples) is silent.
  radio->play();
  frame(sound);
  app.world().destroy(&radio->object());
  frame(sound);
  EXPECT_EQ(sound.playingCount(), 0);
  engine::AudioSource* quiet = source("Quiet", engine::AudioClip::silent("quiet", 1));
  quiet->play();
  frame(sound);
  EXPECT_EQ(sound.playingCount(), 0);
  EXPECT_EQ(sound.figures().started, 2);
  EXPECT_TRUE(sound.takeWarnings().empty());
}

TEST_F(SoundOutTest, ACrowdTakesAFewVoicesAndTheShotIsHeard) {
  SoundOut sound(app.world(), *system, out);
  auto growl = toneClip("growl", 90, 2);
  std::vector<engine::AudioSource*> crowd;
  for (int i = 0; i < 12; ++i) crowd.push_back(source("Zombie", growl, {float(i * 4), 0, 0}, 200));
  auto moan = toneClip("moan", 120, 2);
  for (int i = 0; i < 8; ++i) crowd.push_back(source("Woman", moan, {float(i * 3), 0, 0}, 200));
  engine::AudioSource* gun = source("Gun", toneClip("shot", 700, 0.5), {0, 0, 0}, 0);
  frame(sound);
  for (engine::AudioSource* z : crowd) z->play();
  frame(sound);
  const engine::audio::VoiceBudget budget;
  EXPECT_EQ(sound.playingCount(), 2 * budget.perClip);
  gun->play();
  frame(sound);
  EXPECT_EQ(sound.playingCount(), 2 * budget.perClip + 1);
  EXPECT_EQ(sound.figures().heldBack, 20 - 2 * budget.perClip);
  EXPECT_EQ(sound.figures().started, 2 * budget.perClip + 1);
  // The nearest growls are the ones heard; once they stop, the next nearest come in where they have got to.
  for (int i = 0; i < budget.perClip; ++i) crowd[i]->stop();
  frame(sound);
  EXPECT_EQ(sound.playingCount(), 2 * budget.perClip + 1);
}

TEST_F(SoundOutTest, TheListenerIsTheCameraAndTheVolumesMultiply) {
  SoundOut sound(app.world(), *system, out);
  engine::AudioSource* right = source("Right", toneClip("hum", 220, 2), {8, 0, -2});
  right->loop = true;
  frame(sound);
  right->play();
  for (int i = 0; i < 6; ++i) frame(sound);
  auto [l, r] = frame(sound);
  EXPECT_GT(r, 2 * l) << "a source on the camera's right is heard on the right";
  engine::AudioListener::volume = 0;
  for (int i = 0; i < 6; ++i) frame(sound);
  EXPECT_LT(frame(sound).second, 1.0);
  engine::AudioListener::volume = 1;
  sound.setPlayerVolume(1, true);
  for (int i = 0; i < 6; ++i) frame(sound);
  EXPECT_LT(frame(sound).second, 1.0);
  sound.setPlayerVolume(0.5f, false);
  for (int i = 0; i < 6; ++i) frame(sound);
  EXPECT_NEAR(frame(sound).second / r, 0.5, 0.05);
}

}  // namespace
}  // namespace engine::present
