/*
 * Checks AudioOut through its public calls on SDL's dummy driver, so no sound hardware is needed.
 * Each fixture test writes a short silent WAV to the temporary directory, loads and plays it, and
 * removes it at the end. Delays move on when a test calls update, while a playing sound runs out
 * in real time. The last test opens its own AudioOut, as it needs a driver that fails.
 */
#include "engine/render/audio_out.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace engine::render {
namespace {

namespace fs = std::filesystem;

// A 16-bit stereo 44.1 kHz WAV of silence lasting `seconds`.
fs::path writeWav(const std::string& name, double seconds) {
  // The process id keeps test processes running side by side from overwriting each other's files.
  fs::path path = fs::temp_directory_path() / ("shamble-audio-" + std::to_string(getpid()) + name);
  std::ofstream out(path, std::ios::binary);
  // Bytes go out in the machine's own order; RIFF wants little-endian, so this relies on a
  // little-endian host.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // A frame is two channels of two bytes: 0.5 s makes 22050 frames, 88200 bytes.
  const std::uint32_t rate = 44100, frames = static_cast<std::uint32_t>(seconds * rate), bytes = frames * 4;
  out << "RIFF";
  // The 36 counts what follows this field before the samples: 4 for WAVE, 24 for the format chunk,
  // 8 for the data header.
  u32(36 + bytes);
  out << "WAVEfmt ";
  u32(16), u16(1), u16(2), u32(rate), u32(rate * 4), u16(4), u16(16);
  out << "data";
  u32(bytes);
  std::string silence(bytes, '\0');
  out.write(silence.data(), bytes);
  return path;
}

class AudioOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before open, since SDL picks its driver when audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string warning;
    ASSERT_TRUE(audio.open(warning)) << warning;
    EXPECT_EQ(warning, "");
  }
  AudioOut audio;
};

TEST_F(AudioOutTest, LoadsEachPathOnceAndNamesBadFiles) {
  fs::path wav = writeWav("half.wav", 0.5);
  std::string error;
  ClipId clip = audio.load(wav, error);
  ASSERT_NE(clip, 0u) << error;
  EXPECT_EQ(audio.load(wav, error), clip);
  EXPECT_NEAR(audio.length(clip), 0.5, 1e-3);

  fs::path missing = fs::temp_directory_path() / "shamble-no-such-sound.wav";
  EXPECT_EQ(audio.load(missing, error), 0u);
  EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
  // A fresh string, so the match below shows that the second failure writes the message again.
  std::string again;
  EXPECT_EQ(audio.load(missing, again), 0u);
  EXPECT_EQ(again, error);
  fs::remove(wav);
}

TEST_F(AudioOutTest, StoppedAndStaleVoicesReadAsNotPlaying) {
  fs::path wav = writeWav("loop.wav", 0.2);
  std::string error;
  ClipId clip = audio.load(wav, error);
  // Looped, so it cannot run out by itself: when it reads as not playing, stop did that.
  Voice a = audio.play(clip, 0.5f, true);
  ASSERT_NE(a, Voice{});
  EXPECT_TRUE(audio.isPlaying(a));
  audio.stop(a);
  EXPECT_FALSE(audio.isPlaying(a));
  // Its channel goes to the next sound; the old voice must not reach it.
  Voice b = audio.play(clip, 0.5f, true);
  audio.stop(a);
  audio.setVolume(a, 0);
  EXPECT_TRUE(audio.isPlaying(b));
  EXPECT_FALSE(audio.isPlaying(Voice{}));
  audio.stopAll();
  EXPECT_FALSE(audio.isPlaying(b));
  fs::remove(wav);
}

TEST_F(AudioOutTest, AllChannelsBusyDropsTheNewSound) {
  fs::path wav = writeWav("busy.wav", 0.2);
  std::string error;
  ClipId clip = audio.load(wav, error);
  // Loops hold every channel until the extra play below, however slowly the test runs.
  for (int i = 0; i < AudioOut::kChannels; ++i) ASSERT_NE(audio.play(clip, 1, true), Voice{}) << i;
  EXPECT_EQ(audio.play(clip, 1, true), Voice{});
  fs::remove(wav);
}

TEST_F(AudioOutTest, DelayedVoiceWaitsForUpdates) {
  fs::path wav = writeWav("delay.wav", 0.2);
  std::string error;
  ClipId clip = audio.load(wav, error);
  Voice v = audio.play(clip, 1, true, 0, 0.5);
  ASSERT_NE(v, Voice{});
  EXPECT_TRUE(audio.isPlaying(v));  // waiting counts as playing
  audio.update(0.3);
  // Stopped at 0.3 of its 0.5 s wait; the next update brings the total to 0.6, and it must not
  // start then.
  audio.stop(v);
  audio.update(0.3);
  EXPECT_FALSE(audio.isPlaying(v));
  Voice w = audio.play(clip, 1, true, 0, 0.5);
  audio.update(0.6);
  EXPECT_TRUE(audio.isPlaying(w));
  fs::remove(wav);
}

TEST_F(AudioOutTest, OneShotEndsAndOffsetPastTheEndPlaysNothing) {
  fs::path wav = writeWav("short.wav", 0.05);
  std::string error;
  ClipId clip = audio.load(wav, error);
  // Starts 1 s into a clip of 0.05 s.
  EXPECT_EQ(audio.play(clip, 1, false, 1.0), Voice{});
  Voice v = audio.play(clip, 1, false);
  ASSERT_NE(v, Voice{});
  // The silent driver still consumes sound at the device's pace.
  for (int i = 0; i < 500 && audio.isPlaying(v); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The wait ends as soon as the voice does, and gives up after 500 turns of 10 ms, about 5 s.
  EXPECT_FALSE(audio.isPlaying(v));
  fs::remove(wav);
}

TEST(AudioOutFallback, ABrokenDeviceFallsBackToSilence) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioOut audio;
  std::string warning;
  // A driver that cannot start is no failure: open still succeeds and tells of it in the warning,
  // on a single line.
  ASSERT_TRUE(audio.open(warning));
  EXPECT_EQ(audio.driver(), "dummy");
  EXPECT_NE(warning.find("runs silent"), std::string::npos) << warning;
  EXPECT_EQ(warning.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace engine::render
