#include "engine/audio/out/audio_out.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/voice_budget.h"

namespace engine::audio {
namespace {

// A mono tone: `hz`, at `level` of full scale, `seconds` long (whole periods, so it loops cleanly).
std::vector<std::int16_t> tone(double hz, double level, double seconds, int rate = 22050) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(
        std::lround(32767 * level * std::sin(2 * std::numbers::pi * hz * i / rate)));
  return s;
}

VoiceParams unplaced(bool loop = false) {
  VoiceParams p;
  p.loop = loop;
  p.spatial = false;
  return p;
}
VoiceParams placed(Vec3 position) {
  VoiceParams p;
  p.position = position;
  return p;
}

struct Levels {
  double left = 0, right = 0;  // RMS, full scale 1
  int peak = 0;                // largest magnitude
};

Levels measure(const std::vector<std::int16_t>& mix) {
  Levels l;
  double sl = 0, sr = 0;
  for (std::size_t i = 0; i + 1 < mix.size(); i += 2) {
    sl += double(mix[i]) * mix[i], sr += double(mix[i + 1]) * mix[i + 1];
    l.peak = std::max({l.peak, std::abs(int(mix[i])), std::abs(int(mix[i + 1]))});
  }
  double frames = double(mix.size() / 2);
  l.left = std::sqrt(sl / frames) / 32768, l.right = std::sqrt(sr / frames) / 32768;
  return l;
}

class OfflineMix : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(out.openOffline(&error)) << error;
    EXPECT_EQ(out.driver(), "offline");
    std::vector<std::int16_t> t = tone(440, 0.5, 1.0);
    buzz = out.load("buzz", t, 1, 22050, &error);
    ASSERT_NE(buzz, 0u) << error;
    out.setListener({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  }
  std::vector<std::int16_t> render(double seconds) {
    std::vector<std::int16_t> mix(static_cast<std::size_t>(seconds * AudioOut::kRate) * 2);
    out.render(mix);
    return mix;
  }
  // The level of one looping buzz heard with `params`, after the mixer's own smoothing has settled.
  Levels heard(VoiceParams params) {
    params.loop = true;
    Voice v = out.play(buzz, params);
    EXPECT_NE(v, Voice{});
    render(0.1);
    Levels l = measure(render(0.25));
    out.stop(v);
    render(0.05);
    return l;
  }

  AudioOut out;
  BufferId buzz = 0;
};

TEST_F(OfflineMix, ASumOfLoudVoicesNeverClips) {
  std::string error;
  std::vector<std::int16_t> loud = tone(110, 1.0, 1.0);
  BufferId id = out.load("loud", loud, 1, 22050, &error);
  for (int i = 0; i < 40; ++i) out.play(id, unplaced(true), i * 0.001);
  std::vector<std::int16_t> mix = render(1.0);
  Levels l = measure(mix);
  EXPECT_LE(l.peak, std::lround(AudioOut::kCeiling * 32767));
  EXPECT_GT(l.left, 0.3) << "the limiter keeps the sum loud, not silent";
}

TEST_F(OfflineMix, DistanceFadesByTheSourcesOwnFiguresAndSidesPan) {
  VoiceParams near = placed({0, 0, 5});
  VoiceParams far = near;
  far.position = {0, 0, 40};
  VoiceParams beyond = near;
  beyond.position = {0, 0, 300};
  Levels n = heard(near), f = heard(far), b = heard(beyond);
  // 40 units with a minimum of 10: a quarter of the gain; past the maximum, no quieter than at it.
  EXPECT_NEAR(f.left / n.left, audio::distanceGain(40, 10, 100, 1), 0.03);
  EXPECT_NEAR(b.left / n.left, audio::distanceGain(100, 10, 100, 1), 0.03);
  VoiceParams steep = far;
  steep.rolloff = 3;
  EXPECT_NEAR(heard(steep).left / n.left, audio::distanceGain(40, 10, 100, 3), 0.03);

  VoiceParams right = near, left = near;
  right.position = {8, 0, 5}, left.position = {-8, 0, 5};
  Levels r = heard(right), l = heard(left);
  EXPECT_GT(r.right, 2 * r.left);
  EXPECT_GT(l.left, 2 * l.right);
  // Not placed: the same on both sides and unfaded, wherever it is.
  VoiceParams flat = unplaced();
  flat.position = {500, 0, 0};
  Levels c = heard(flat);
  EXPECT_NEAR(c.left, c.right, 0.01);
  EXPECT_GT(c.left, n.left * 0.6);
}

// Heard from a camera 19 units back from the street, a zombie 10 or 40 units along it leans towards
// its side, never into one ear alone: earphones make a hard pan sound like a sound in one ear.
TEST_F(OfflineMix, ASourceToTheSideLeansSoftly) {
  auto lean = [&](float along) {
    Levels l = heard(placed({along, 0, 19}));
    return 20 * std::log10(l.right / std::max(l.left, 1e-9));
  };
  const double at10 = lean(10), at40 = lean(40), at40left = lean(-40);
  std::printf("right over left: %.1f dB at 10 units, %.1f dB at 40, %.1f dB at 40 to the left\n", at10, at40,
              at40left);
  EXPECT_GT(at10, 2.0) << "still heard from its side";
  EXPECT_GT(at40, at10);
  EXPECT_LT(at40, 12.0) << "no sound in one ear alone";
  EXPECT_NEAR(at40left, -at40, 0.5);
}

TEST_F(OfflineMix, TheListenerTurnsWithTheCamera) {
  // Facing -z, a source at +x is on the left.
  out.setListener({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  Levels l = heard(placed({8, 0, -5}));
  EXPECT_GT(l.left, 2 * l.right);
}

TEST_F(OfflineMix, VoicesEndStopAndRefuseWhatCannotPlay) {
  Voice once = out.play(buzz, unplaced());
  ASSERT_NE(once, Voice{});
  EXPECT_TRUE(out.isPlaying(once));
  EXPECT_EQ(out.playingCount(), 1);
  render(1.05);
  EXPECT_FALSE(out.isPlaying(once));
  EXPECT_EQ(out.playingCount(), 0);

  Voice looped = out.play(buzz, unplaced(true), 2.5);  // comes round to half-way through
  EXPECT_TRUE(out.isPlaying(looped));
  out.stop(looped);
  EXPECT_FALSE(out.isPlaying(looped));
  out.stop(looped);  // twice is harmless

  EXPECT_EQ(out.play(buzz, unplaced(), 1.5), Voice{}) << "starts past its end";
  EXPECT_EQ(out.play(999, {}), Voice{});
  std::string error;
  EXPECT_EQ(out.load("empty", {}, 1, 22050, &error), 0u);
  EXPECT_NE(error.find("empty"), std::string::npos);
  EXPECT_NEAR(out.length(buzz), 1.0, 1e-3);
}

TEST_F(OfflineMix, ALoopJoinsWithoutAClick) {
  out.play(buzz, unplaced(true), 0.9);
  std::vector<std::int16_t> mix = render(0.3);  // crosses the loop point at 0.1 s
  int jump = 0;
  for (std::size_t i = 2; i < mix.size(); i += 2) jump = std::max(jump, std::abs(mix[i] - mix[i - 2]));
  // A 440 Hz tone at half scale moves at most about 0.06 of full scale from one output frame to the next.
  EXPECT_LT(jump, 2600);
}

// Samples in memory as a clip would have them.
std::shared_ptr<const PcmData> pcmOf(std::vector<std::int16_t> samples, int channels = 1) {
  auto pcm = std::make_shared<PcmData>();
  pcm->sampleRate = 22050, pcm->channels = channels, pcm->bitsPerSample = 16;
  pcm->samples = std::move(samples);
  return pcm;
}

// Renders `seconds` a frame at a time (1/60 s), pumping the streams before each as the game's frame does.
std::vector<std::int16_t> renderFrames(AudioOut& out, double seconds,
                                       std::vector<std::string>* problems = nullptr) {
  std::vector<std::int16_t> mix;
  for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
    for (std::string& line : out.pump())
      if (problems) problems->push_back(line);
    std::size_t at = mix.size();
    mix.resize(at + AudioOut::kRate / 60 * 2);
    out.render(std::span(mix).subspan(at));
  }
  return mix;
}

TEST_F(OfflineMix, AStreamedLoopSoundsSampleForSampleAsTheWholeClipLooping) {
  // Not a whole number of periods, and not of pieces: the join and every piece's edge would show.
  std::vector<std::int16_t> t = tone(523, 0.5, 0.93);
  std::string error;
  BufferId whole = out.load("whole", t, 1, 22050, &error);
  out.play(whole, unplaced(true), 0.4);
  std::vector<std::int16_t> fromBuffer = renderFrames(out, 2.5);
  AudioOut other;
  ASSERT_TRUE(other.openOffline(&error)) << error;
  Voice v =
      other.playStream(memoryStream(pcmOf(t), 0, static_cast<std::int64_t>(t.size())), unplaced(true), 0.4);
  ASSERT_NE(v, Voice{});
  std::vector<std::int16_t> streamed = renderFrames(other, 2.5);
  ASSERT_EQ(streamed.size(), fromBuffer.size());
  int most = 0;
  // From when the mixer's fade-in of a voice begun part-way through is over.
  for (std::size_t i = AudioOut::kRate / 20 * 2; i < streamed.size(); ++i)
    most = std::max(most, std::abs(streamed[i] - fromBuffer[i]));
  EXPECT_LE(most, 1) << "the stream joins its pieces and its loop as the buffer does";
  EXPECT_TRUE(other.isPlaying(v));
}

TEST_F(OfflineMix, AStreamRunsDryWithoutItsPumpGoesOnAfterItAndEnds) {
  std::string error;
  Voice v = out.playStream(memoryStream(pcmOf(tone(440, 0.5, 3.0)), 0, 3 * 22050), unplaced());
  ASSERT_NE(v, Voice{});
  render(2.0);  // no frame tops it up: its queue holds only a second
  EXPECT_TRUE(out.isPlaying(v)) << "a stream that ran dry is still sounding";
  EXPECT_LT(measure(render(0.2)).left, 0.01);
  Levels again = measure(std::vector<std::int16_t>(renderFrames(out, 0.5)));
  EXPECT_GT(again.left, 0.2) << "the frame's pump starts it again";
  renderFrames(out, 3.0);
  EXPECT_FALSE(out.isPlaying(v)) << "played to its end";
  EXPECT_EQ(out.playingCount(), 0);
  EXPECT_EQ(out.playStream(memoryStream(pcmOf(tone(440, 0.5, 1.0)), 0, 22050), unplaced(), 1.5), Voice{})
      << "starts past its end";
}

// A stream whose data is damaged a little way in.
class DamagedStream : public PcmStream {
 public:
  int channels() const override { return 1; }
  int sampleRate() const override { return 22050; }
  std::int64_t frames() const override { return 22050 * 4; }
  long read(std::span<std::int16_t> out, std::string* error) override {
    if (at_ >= 30000) {
      if (error) *error = "damaged at byte 4096, 1.36 s in";
      return -1;
    }
    long n = static_cast<long>(std::min<std::size_t>(out.size(), 30000 - at_));
    std::fill_n(out.begin(), n, std::int16_t{8000});
    at_ += n;
    return n;
  }
  bool seek(std::int64_t frame, std::string*) override {
    at_ = static_cast<std::size_t>(frame);
    return true;
  }

 private:
  std::size_t at_ = 0;
};

TEST_F(OfflineMix, DamageMetInAStreamIsToldOnceAndTheStreamFallsSilentThere) {
  Voice v = out.playStream(std::make_unique<DamagedStream>(), unplaced(true));
  ASSERT_NE(v, Voice{});
  std::vector<std::string> problems;
  renderFrames(out, 3.0, &problems);
  EXPECT_EQ(problems, std::vector<std::string>{"damaged at byte 4096, 1.36 s in"});
  EXPECT_FALSE(out.isPlaying(v));
}

TEST_F(OfflineMix, ManyStereoVoicesSoundAtOnce) {
  // The player's shots are stereo (their street tails are wide), and a burst overlaps them.
  std::vector<std::int16_t> both(2 * 22050, 3000);
  std::string error;
  BufferId wide = out.load("wide", both, 2, 22050, &error);
  ASSERT_NE(wide, 0u) << error;
  for (int i = 0; i < 12; ++i) EXPECT_NE(out.play(wide, unplaced()), Voice{}) << i;
  EXPECT_EQ(out.playingCount(), 12);
}

TEST(AudioOut, OpensTheDeviceThroughSdlsDrivers) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioOut out;
  std::string warning;
  ASSERT_TRUE(out.open(&warning)) << warning;
  EXPECT_EQ(warning, "");
  EXPECT_EQ(out.driver(), "dummy");
  std::string error;
  std::vector<std::int16_t> t = tone(440, 0.5, 0.2);
  BufferId id = out.load("t", t, 1, 22050, &error);
  EXPECT_TRUE(out.isPlaying(out.play(id, {})));
}

TEST(AudioOut, ABrokenDeviceFallsBackToSilence) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioOut audio;
  std::string warning;
  ASSERT_TRUE(audio.open(&warning));
  EXPECT_EQ(audio.driver(), "dummy");
  EXPECT_NE(warning.find("runs silent"), std::string::npos) << warning;
  EXPECT_EQ(warning.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace engine::audio
