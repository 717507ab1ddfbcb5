/*
 * Feeds readWav() byte vectors, largely built by makeWav(), and checks the decoded samples, the
 * derived lengths and the wording of each refusal. Many of the broken inputs are one valid layout
 * changed in a single respect or cut short. The last test goes through readWavFile() to see the
 * file's name put in front of the reason.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/audio/wav.h"
#include "wav_bytes.h"

namespace engine::audio {
namespace {

TEST(Wav, ReadsSixteenBitStereo) {
  test::WavLayout s;
  s.channels = 2;
  s.rate = 4;
  // Four frames: left/right pairs, little-endian signed.
  for (int v : {1000, -1000, 2, -2, 32767, -32768, 0, 5})
    test::put16(s.data, static_cast<unsigned>(v) & 0xffff);
  // The odd chunk is 3 bytes plus a pad byte; a reader that skipped only 3 would miss the data
  // chunk after it.
  s.extraChunk = true;
  auto r = readWav(test::makeWav(s));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->channels, 2);
  EXPECT_EQ(r->sampleRate, 4);
  EXPECT_EQ(r->bitsPerSample, 16);
  EXPECT_EQ(r->frames(), 4);
  EXPECT_DOUBLE_EQ(r->length(), 1.0);
  EXPECT_EQ(r->samples, (std::vector<std::int16_t>{1000, -1000, 2, -2, 32767, -32768, 0, 5}));
}

TEST(Wav, WidensEightBitMono) {
  test::WavLayout s;
  s.bits = 8;
  s.rate = 2;
  // Eight-bit WAV samples are unsigned with 128 as the middle, so 128 becomes 0, 255 becomes 127 *
  // 256 and 0 becomes -128 * 256. Three frames at 2 Hz last 1.5 s.
  s.data = {128, 255, 0};
  auto r = readWav(test::makeWav(s));
  ASSERT_TRUE(r) << r.error();
  EXPECT_DOUBLE_EQ(r->length(), 1.5);
  EXPECT_EQ(r->samples, (std::vector<std::int16_t>{0, 127 << 8, -128 << 8}));
}

TEST(Wav, RefusesDamagedOrUnsupportedFilesWithAReason) {
  auto wav = [](auto change) {
    test::WavLayout s;
    s.data = {0, 0, 1, 0};
    change(s);
    return test::makeWav(s);
  };
  auto truncated = wav([](test::WavLayout&) {});
  // 44 header bytes and 4 of data, less 2: the chunk at byte 36 still claims 4.
  truncated.resize(truncated.size() - 2);
  auto noData = wav([](test::WavLayout&) {});
  // 12 bytes of RIFF header and 24 of fmt chunk, which ends the file just where the data chunk
  // would begin.
  noData.resize(36);
  auto noFmt = std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "too short for a RIFF header"},
      {"not RIFF", std::vector<std::uint8_t>(20, 'x'), "not a RIFF WAVE file"},
      {"compressed", wav([](test::WavLayout& s) { s.format = 2; }), "format 2 is not uncompressed PCM"},
      {"24 bits", wav([](test::WavLayout& s) { s.bits = 24; }), "24 bits per sample"},
      {"six channels", wav([](test::WavLayout& s) { s.channels = 6; }), "6 channels"},
      {"zero rate", wav([](test::WavLayout& s) { s.rate = 0; }), "sample rate 0"},
      {"wrong block align", wav([](test::WavLayout& s) { s.blockAlign = 3; }),
       "block align 3 does not match"},
      {"partial frame", wav([](test::WavLayout& s) {
         s.data = {0, 0, 1};
       }),
       "not a whole number of 2-byte frames"},
      {"truncated data", truncated, "'data' chunk at byte 36 claims 4 bytes but only 2 remain"},
      {"no data chunk", noData, "no 'data' chunk"},
      {"no fmt chunk", noFmt, "no 'fmt ' chunk"},
  };
  for (const Case& c : cases) {
    auto r = readWav(c.bytes);
    EXPECT_FALSE(r) << c.what;
    if (!r) {
      EXPECT_NE(r.error().find(c.reason), std::string::npos) << c.what << ": got \"" << r.error() << "\"";
    }
  }
}

TEST(Wav, FileErrorsNameTheFile) {
  auto dir = std::filesystem::temp_directory_path() / ("wav_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Four bytes after the 12-byte header are too few for a chunk header of 8.
  std::ofstream(dir / "bad.wav") << "RIFF....WAVEjunk";
  auto bad = readWavFile(dir / "bad.wav");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("bad.wav: no 'fmt ' chunk"), std::string::npos) << bad.error();
  auto missing = readWavFile(dir / "gone.wav");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("gone.wav: cannot be read"), std::string::npos) << missing.error();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::audio
