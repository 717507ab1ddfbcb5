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

// The clip with every page's position after the headers moved by `by` (its checksums made again): a stream
// that starts later than its first sample, or one whose first samples were cut off.
std::vector<std::uint8_t> shifted(std::vector<std::uint8_t> bytes, std::int64_t by) {
  for (std::size_t at = 0; at + 27 <= bytes.size();) {
    ogg_page page;
    page.header = bytes.data() + at;
    page.header_len = 27 + bytes[at + 26];
    page.body_len = 0;
    for (int i = 0; i < bytes[at + 26]; ++i) page.body_len += bytes[at + 27 + std::size_t(i)];
    page.body = page.header + page.header_len;
    if (std::int64_t granule = ogg_page_granulepos(&page); granule > 0) {
      granule += by;
      for (int i = 0; i < 8; ++i)
        page.header[6 + i] = static_cast<std::uint8_t>(std::uint64_t(granule) >> (8 * i));
      ogg_page_checksum_set(&page);
    }
    at += std::size_t(page.header_len + page.body_len);
  }
  return bytes;
}

// A clip's figures, read from its headers, are the decoder's own: its channels, rate and length (and takes),
// whatever its length and kind, wherever its stream starts, and for every clip after the first that carries
// the same headers.
TEST(Vorbis, TheFiguresFromTheHeadersAreTheDecodersOwn) {
  int checked = 0;
  for (int rate : {8000, 44100})
    for (int channels : {1, 2})
      for (int frames : {1, 700, 30000})
        for (std::int64_t by : {std::int64_t(0), std::int64_t(5000), std::int64_t(-300)})
          for (int takes : {1, 3}) {
            if (frames % takes != 0) continue;
            SCOPED_TRACE(std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels, " +
                         std::to_string(frames) + " frames, moved by " + std::to_string(by) + ", " +
                         std::to_string(takes) + " takes");
            std::vector<std::pair<std::string, std::string>> comments;
            if (takes > 1) comments.push_back({"TAKES", std::to_string(takes)});
            const auto bytes = std::make_shared<const Bytes>(shifted(
                test::makeOgg(test::toneSamples(frames, channels, rate), channels, rate, comments), by));
            Result<std::unique_ptr<PcmStream>> stream = openVorbisStream(bytes);
            Result<VorbisInfo> info = readVorbisInfo(*bytes);
            ASSERT_EQ(bool(info), bool(stream)) << (info ? stream.error() : info.error());
            if (!info) {
              EXPECT_EQ(info.error(), stream.error());
              continue;
            }
            EXPECT_EQ(info->channels, (*stream)->channels());
            EXPECT_EQ(info->sampleRate, (*stream)->sampleRate());
            EXPECT_EQ(info->frames, (*stream)->frames());
            EXPECT_EQ(info->takes, takes);
            if (by == 0) {
              EXPECT_EQ(info->frames, frames);
            }
            ++checked;
          }
  EXPECT_GT(checked, 20);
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
    // What the headers say refuses the same clips (those damaged past them aside) for the same reasons.
    if (Result<VorbisInfo> info = readVorbisInfo(c.bytes); !info) {
      EXPECT_NE(info.error().find(c.reason), std::string::npos)
          << c.what << ": got \"" << info.error() << "\"";
    } else {
      EXPECT_TRUE(c.bytes.size() == cut.size() || c.bytes == flipped || c.bytes == trailing) << c.what;
    }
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
