// Ogg Vorbis clips: read from their headers alone, decoded whole or streamed a piece at a time, and damage
// reported with where it lies.
#include "engine/audio/vorbis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ogg_bytes.h"
#include "wav_bytes.h"

namespace engine::audio {
namespace {

constexpr int kRate = 22050;

std::vector<std::uint8_t> clip(int frames = kRate, int channels = 2,
                               const std::vector<std::pair<std::string, std::string>>& comments = {}) {
  return test::makeOgg(test::toneSamples(frames, channels, kRate), channels, kRate, comments);
}

TEST(Vorbis, AClipDecodesWholeToWhatWasEncodedAndItsHeadersTellItsTakes) {
  const std::vector<std::int16_t> made = test::toneSamples(kRate, 2, kRate);
  const auto bytes = test::makeOgg(made, 2, kRate, {{"TAKES", "3"}});
  Result<VorbisInfo> info = readVorbisInfo(bytes);
  ASSERT_TRUE(info) << info.error();
  EXPECT_EQ(info->channels, 2);
  EXPECT_EQ(info->sampleRate, kRate);
  EXPECT_EQ(info->frames, kRate);
  EXPECT_EQ(info->takes, 3);
  EXPECT_EQ(info->takeFrames(), kRate / 3);

  Result<PcmData> whole = decodeVorbis(bytes);
  ASSERT_TRUE(whole) << whole.error();
  ASSERT_EQ(whole->samples.size(), made.size()) << "sample-exact length";
  EXPECT_EQ(whole->bitsPerSample, 16);
  // Lossy, but close: the difference is far below the tone.
  double error = 0, signal = 0;
  for (std::size_t i = 0; i < made.size(); ++i) {
    error += double(whole->samples[i] - made[i]) * (whole->samples[i] - made[i]);
    signal += double(made[i]) * made[i];
  }
  EXPECT_LT(error, signal * 0.01) << "better than 20 dB";
}

TEST(Vorbis, AStreamReadInPiecesMatchesTheWholeAndGoesBackSampleExactly) {
  const auto bytes = std::make_shared<const Bytes>(clip(30000, 1));
  Result<PcmData> whole = decodeVorbis(*bytes);
  ASSERT_TRUE(whole) << whole.error();
  Result<std::unique_ptr<PcmStream>> opened = openVorbisStream(bytes);
  ASSERT_TRUE(opened) << opened.error();
  std::unique_ptr<PcmStream> stream = *std::move(opened);
  std::string error;
  EXPECT_EQ(stream->frames(), 30000);
  auto readAll = [&] {
    std::vector<std::int16_t> got, piece(777);
    for (long n; (n = stream->read(piece, &error)) > 0;)
      got.insert(got.end(), piece.begin(), piece.begin() + n);
    return got;
  };
  EXPECT_EQ(readAll(), whole->samples);
  // Back to the start, as a loop does, and into the middle: the very same samples from there.
  ASSERT_TRUE(stream->seek(0, &error)) << error;
  EXPECT_EQ(readAll(), whole->samples);
  ASSERT_TRUE(stream->seek(12345, &error)) << error;
  std::vector<std::int16_t> rest = readAll();
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), whole->samples.begin() + 12345));
  EXPECT_EQ(rest.size(), 30000u - 12345);
}

TEST(Vorbis, DamagedOrUnplayableClipsAreRefusedSayingWhereAndWhy) {
  const std::vector<std::uint8_t> good = clip(3 * kRate);
  const std::vector<std::size_t> pages = test::pageStarts(good);
  ASSERT_GE(pages.size(), 5u) << "the fixture fills several pages";
  auto cut = good;
  cut.resize(pages[3] + 40);
  auto flipped = good;
  flipped[pages[3] + 60] ^= 0x5a;
  auto trailing = good;
  trailing.insert(trailing.end(), good.begin(), good.begin() + 200);
  auto chained = good;
  const auto second = test::makeOgg(test::toneSamples(1000, 2, kRate), 2, kRate, {}, 7);
  chained.insert(chained.end(), second.begin(), second.end());
  test::WavLayout wav;
  wav.data.assign(100, 0);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "not an Ogg Vorbis stream"},
      {"a WAV file", test::makeWav(wav), "not an Ogg Vorbis stream"},
      {"cut inside a page", cut, "cut short at byte"},
      {"a byte changed in the sound", flipped, "damaged at byte"},
      {"more after its end", trailing, "more data after the end of the stream"},
      {"two streams one after the other", chained, "2 chained streams"},
      {"three channels", test::makeOgg(test::toneSamples(2000, 3, kRate), 3, kRate), "3 channels"},
      {"takes that are not a count", clip(2000, 1, {{"TAKES", "zero"}}),
       "TAKES=zero is not a count of takes"},
      {"takes of unequal length", clip(2000, 1, {{"TAKES", "3"}}), "2000 frames do not split into 3 takes"},
  };
  for (const Case& c : cases) {
    Result<PcmData> r = decodeVorbis(c.bytes);
    EXPECT_FALSE(r) << c.what;
    EXPECT_NE(r.error().find(c.reason), std::string::npos) << c.what << ": got \"" << r.error() << "\"";
  }
  // The place: the byte where the damaged page begins, and how far into the sound that is.
  Result<PcmData> damaged = decodeVorbis(flipped);
  EXPECT_NE(damaged.error().find("damaged at byte " + std::to_string(pages[3]) + ", "), std::string::npos)
      << damaged.error();
  EXPECT_NE(damaged.error().find(" s in"), std::string::npos) << damaged.error();
  Result<PcmData> shortened = decodeVorbis(cut);
  EXPECT_NE(shortened.error().find("cut short at byte " + std::to_string(pages[3])), std::string::npos)
      << shortened.error();
  // A damaged page past the headers still reads as a clip: its length is known without decoding.
  EXPECT_TRUE(readVorbisInfo(flipped)) << readVorbisInfo(flipped).error();
}

}  // namespace
}  // namespace engine::audio
