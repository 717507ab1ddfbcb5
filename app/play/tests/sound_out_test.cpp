/*
 * Plays real audio sources in a small world and checks what SoundOut makes of them on a mixer
 * opened with SDL's dummy driver. Each test builds its SoundOut on the fixture's audio system and
 * output, steps the world, and then looks at the voice count or the warnings. The clip comes from
 * a WAV file written to a temporary directory.
 */
#include "app/play/sound_out.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/core/scene_object.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A second of silence as a 16-bit mono WAV, through the audio module's own loader.
std::shared_ptr<const engine::AudioClip> writeClip(const fs::path& dir) {
  fs::create_directories(dir);
  std::ofstream out(dir / "hum.wav", std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t rate = 22050, bytes = rate * 2;
  out << "RIFF";
  // The RIFF size leaves out the 8 bytes of its own tag and length: 36 bytes of remaining header
  // plus the samples.
  u32(36 + bytes);
  out << "WAVEfmt ";
  // The format chunk: 16 bytes long, PCM, one channel, the sample rate, bytes a second, 2 bytes a
  // sample frame, 16 bits a sample.
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out << "data";
  u32(bytes);
  out << std::string(bytes, '\0');
  // Closing flushes the stream, so the loader below finds the whole file.
  out.close();
  std::string error;
  auto asset = engine::clipLoader(dir)("hum", &error);
  EXPECT_TRUE(asset) << error;
  return std::dynamic_pointer_cast<const engine::AudioClip>(asset);
}

class SoundOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before the output opens, since SDL picks its driver then; the test needs no
    // sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string warning;
    ASSERT_TRUE(out.open(warning)) << warning;
    engine::registerAudioTypes();
    system = &engine::installAudio(app.world());
    // The process id keeps test processes running side by side from deleting each other's files.
    dir = fs::temp_directory_path() / ("shamble-sound-" + std::to_string(getpid()));
    clip = writeClip(dir);
    ASSERT_TRUE(clip);
  }
  void TearDown() override { fs::remove_all(dir); }

  engine::render::AudioOut out;
  engine::App app{engine::AppConfig{}};
  engine::AudioSystem* system = nullptr;
  fs::path dir;
  std::shared_ptr<const engine::AudioClip> clip;
};

TEST_F(SoundOutTest, SourcesStartAndStopMixerVoices) {
  SoundOut sound(*system, out);
  auto* source = app.world().createObject("Radio")->addComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->loop = true;
  source->setClip(clip);
  app.world().step(1.0 / 60);
  source->play();
  app.world().step(1.0 / 60);
  sound.afterFrame();
  EXPECT_EQ(sound.playingCount(), 1);
  source->stop();
  app.world().step(1.0 / 60);
  sound.afterFrame();
  EXPECT_EQ(sound.playingCount(), 0);
  // A removed source falls silent too.
  source->play();
  app.world().step(1.0 / 60);
  app.world().destroy(&source->object());
  app.world().step(1.0 / 60);
  sound.afterFrame();
  EXPECT_EQ(sound.playingCount(), 0);
  EXPECT_TRUE(sound.takeWarnings().empty());
}

TEST_F(SoundOutTest, AClipWithoutAFilePlaysNothingAndAMissingFileWarnsOnce) {
  SoundOut sound(*system, out);
  auto* source = app.world().createObject("Radio")->addComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->setClip(engine::AudioClip::silent("quiet", 1));
  source->play();
  app.world().step(1.0 / 60);
  sound.afterFrame();
  EXPECT_EQ(sound.playingCount(), 0);

  auto gone = std::make_shared<engine::AudioClip>(*clip);
  gone->file = dir / "gone.wav";
  source->setClip(gone);
  source->play();
  source->play();
  app.world().step(1.0 / 60);
  auto warnings = sound.takeWarnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("gone.wav"), std::string::npos);
  source->play();
  // The set of lines already warned about outlives takeWarnings, so the same error does not come
  // back.
  EXPECT_TRUE(sound.takeWarnings().empty());
}

}  // namespace
}  // namespace app
