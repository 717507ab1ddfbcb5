// The sound sources heard through an offline mixer: voices started and stopped, the budget, the
// listener on the camera and the volumes.
#include "engine/present/sound_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_system.h"
#include "engine/audio/tests/ogg_bytes.h"
#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/physics/camera.h"

namespace engine::present {
namespace {

// A clip of a tone, as if read from a file.
std::shared_ptr<const engine::AudioClip> toneClip(const std::string& name, double hz, double seconds) {
  // The samples are a 16-bit mono sine with a peak of 12000, well under the limit of 32767. For
  // 0.5 seconds that makes 11025 samples; the clip's length is then taken from the samples and not
  // from `seconds`.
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

// Holds an offline output, a world with a tagged camera at z = -10, and the audio system. Each
// test makes its own SoundOut as a local over these members, so it is destroyed before them, and
// moves the game and the mixer on together, one frame() or frameMix() at a time.
class SoundOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure here keeps the test's body from running, so no test goes on with an output
    // that did not open.
    ASSERT_TRUE(out.openOffline(&error)) << error;
    engine::registerAudioTypes();
    engine::registerType<engine::Camera>();
    system = &engine::installAudio(app.world());
    engine::SceneObject* eye = app.world().createObject("Eye");
    eye->setTag("MainCamera");
    eye->transform().setPosition({0, 0, -10});
    eye->addComponent<engine::Camera>();
  }
  // By default a source stands at the origin, ten units straight ahead of the camera. Playing on
  // awake is turned off so that the test alone picks the frame in which a sound starts.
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
  // One frame of the game and of its sound: what it mixed, interleaved left and right.
  std::vector<std::int16_t> frameMix(SoundOut& sound) {
    // The order matters: the world steps, afterFrame() acts on the state that leaves, and only
    // then is the mix taken. Rendering any earlier would show a play() or stop() one call late.
    app.world().step(1.0 / 60);
    sound.afterFrame();
    // 735 sample pairs are a sixtieth of a second at 44100 Hz, the same span as the world's step.
    std::vector<std::int16_t> mix(735 * 2);
    out.render(mix);
    return mix;
  }
  // One frame; the mix's left and right RMS.
  std::pair<double, double> frame(SoundOut& sound) {
    std::vector<std::int16_t> mix = frameMix(sound);
    double l = 0, r = 0;
    // The squares are summed as doubles: one full-scale sample squared is about 1.07e9, so two of
    // them would already overflow an int.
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
  // The radio has to be sounding again before its object is destroyed, or the silence checked
  // below would prove nothing.
  frame(sound);
  app.world().destroy(&radio->object());
  frame(sound);
  EXPECT_EQ(sound.playingCount(), 0);
  engine::AudioSource* quiet = source("Quiet", engine::AudioClip::silent("quiet", 1));
  quiet->play();
  frame(sound);
  EXPECT_EQ(sound.playingCount(), 0);
  // Two starts are the radio's two plays. The clip without samples adds neither a start nor a
  // warning.
  EXPECT_EQ(sound.figures().started, 2);
  EXPECT_TRUE(sound.takeWarnings().empty());
}

// Twenty sources share two clips, so the limit per clip decides how many are heard. The gun has a
// clip of its own and priority 0 against the crowd's 200, and must get a voice although the crowd
// is already being held back.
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
  // The crowd has been over its budget for two frames by now, so the expected figure counts each
  // held source once and not once a frame.
  EXPECT_EQ(sound.figures().heldBack, 20 - 2 * budget.perClip);
  EXPECT_EQ(sound.figures().started, 2 * budget.perClip + 1);
  // The nearest growls are the ones heard; once they stop, the next nearest come in where they have got to.
  for (int i = 0; i < budget.perClip; ++i) crowd[i]->stop();
  frame(sound);
  EXPECT_EQ(sound.playingCount(), 2 * budget.perClip + 1);
}

// The source at (8, 0, -2) is 8 units right of the camera and 8 ahead of it, which is 45 degrees
// to the right. Each change is given six frames, a tenth of a second, to settle before the mix is
// measured.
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
  // The listener's volume is static and outlives the test, so it must be put back for the checks
  // below and for later tests.
  engine::AudioListener::volume = 1;
  // The mute flag has to silence the mix even with the player's volume at full.
  sound.setPlayerVolume(1, true);
  for (int i = 0; i < 6; ++i) frame(sound);
  EXPECT_LT(frame(sound).second, 1.0);
  sound.setPlayerVolume(0.5f, false);
  for (int i = 0; i < 6; ++i) frame(sound);
  // The right channel is compared with its level `r` from before the volume changes, so halving
  // the player's volume should give a ratio near 0.5.
  EXPECT_NEAR(frame(sound).second / r, 0.5, 0.05);
}

// How much of `hz` the left channel of a mix holds (the RMS of that tone, full scale 32768).
double toneIn(const std::vector<std::int16_t>& mix, double hz) {
  // Correlating with both a cosine and a sine makes the result independent of the tone's phase. A
  // sine of peak 9000 over whole cycles gives 9000 / sqrt(2), about 6364. A sixtieth of a second
  // holds 5, 10 and 15 whole cycles of 300, 600 and 900 Hz, so those tones do not leak into each
  // other's readings.
  double re = 0, im = 0;
  const std::size_t frames = mix.size() / 2;
  for (std::size_t i = 0; i < frames; ++i) {
    double a = 2 * std::numbers::pi * hz * i / engine::audio::AudioOut::kRate;
    re += mix[2 * i] * std::cos(a), im += mix[2 * i] * std::sin(a);
  }
  return std::sqrt(2 * (re * re + im * im)) / frames;
}

// A clip of `takes` takes, take k a tone of 300 (k + 1) Hz, each `seconds` long.
std::shared_ptr<const engine::AudioClip> takesClip(int takes, double seconds) {
  // The takes lie end to end in one buffer while the clip's length is that of a single take: 3
  // takes of 0.5 seconds are 33075 samples with a length of 0.5.
  auto pcm = std::make_shared<engine::audio::PcmData>();
  pcm->sampleRate = 22050, pcm->channels = 1, pcm->bitsPerSample = 16;
  const auto each = static_cast<std::size_t>(seconds * 22050);
  for (int k = 0; k < takes; ++k)
    for (std::size_t i = 0; i < each; ++i)
      pcm->samples.push_back(
          static_cast<std::int16_t>(9000 * std::sin(2 * std::numbers::pi * 300 * (k + 1) * i / 22050)));
  auto clip = std::make_shared<engine::AudioClip>();
  clip->setName("shots");
  clip->length = seconds;
  clip->takes = takes;
  clip->pcm = pcm;
  return clip;
}

// Each take has its own pitch, so the loudest of the three tones tells which take was played. The
// source is not spatial, which keeps its position out of the levels.
TEST_F(SoundOutTest, EachStartOfAClipOfTakesPlaysAnotherTakeThanTheLast) {
  SoundOut sound(app.world(), *system, out);
  engine::AudioSource* gun = source("Gun", takesClip(3, 0.5), {}, 0);
  gun->spatial = false;
  frame(sound);
  std::vector<int> heard;
  for (int shot = 0; shot < 12; ++shot) {
    gun->play();
    frameMix(sound);  // the voice comes in (and the last one's tail goes) over this frame
    std::vector<std::int16_t> mix = frameMix(sound);
    double best = 0;
    // With no tone at all the take stays -1, and two silent shots in a row then fail the check on
    // neighbours below.
    int take = -1;
    for (int k = 0; k < 3; ++k)
      if (double level = toneIn(mix, 300.0 * (k + 1)); level > best) best = level, take = k;
    heard.push_back(take);
    // A shot lasts ten frames in all, a sixth of a second, so the next play() comes while the
    // half-second take is still sounding.
    for (int f = 0; f < 8; ++f) frameMix(sound);
  }
  for (std::size_t i = 1; i < heard.size(); ++i)
    EXPECT_NE(heard[i], heard[i - 1]) << ::testing::PrintToString(heard);
  for (int k = 0; k < 3; ++k)
    EXPECT_NE(std::count(heard.begin(), heard.end(), k), 0) << "take " << k << " is played";
}

// The two clips differ in pitch, so once the clip is swapped whatever is left at 400 Hz can only
// be the tail of the first shot. Both last a second, so the first is cut well before its own end.
TEST_F(SoundOutTest, AOneShotCutShortByItsRestartFadesUnderTheNextInsteadOfStopping) {
  SoundOut sound(app.world(), *system, out);
  auto low = toneClip("low", 400, 1.0), high = toneClip("high", 1000, 1.0);
  engine::AudioSource* gun = source("Gun", low, {}, 0);
  gun->spatial = false;
  frame(sound);
  gun->play();
  for (int f = 0; f < 10; ++f) frameMix(sound);
  const double before = toneIn(frameMix(sound), 400);
  gun->setClip(high);
  gun->play();
  std::vector<double> old;
  // Entry f is the level in frame f after the restart, so old[1] covers the second sixtieth of a
  // second and old[13] the fourteenth.
  for (int f = 0; f < 14; ++f) old.push_back(toneIn(frameMix(sound), 400));
  EXPECT_GT(old[1], before * 0.3) << "still heard just after the restart";
  EXPECT_LT(old[6], old[1]) << "and fading";
  EXPECT_LT(old[13], before * 0.02) << "gone within a fifth of a second";
  EXPECT_EQ(sound.playingCount(), 1) << "the fading tail is no source's voice";
  // A source stopped by the game falls silent at once.
  gun->stop();
  // One frame goes by unmeasured for the stop to take hold; the next must hold nothing of the
  // tone.
  frameMix(sound);
  EXPECT_LT(toneIn(frameMix(sound), 1000), 1.0);
}

// A clip as the loader makes it from an Ogg Vorbis file: its bytes, its length, nothing decoded.
std::shared_ptr<const engine::AudioClip> oggClip(const std::string& file, std::vector<std::uint8_t> bytes) {
  // EXPECT is used because gtest's ASSERT macros need a function returning void; on unreadable
  // bytes an empty clip is returned instead. The header is read before the bytes are moved into
  // the clip. As with PCM clips, the length is that of one take.
  auto clip = std::make_shared<engine::AudioClip>();
  engine::Result<engine::audio::VorbisInfo> info = engine::audio::readVorbisInfo(bytes);
  EXPECT_TRUE(info) << info.error();
  if (!info) return clip;
  clip->setName(file);
  clip->file = file;
  clip->length = double(info->takeFrames()) / info->sampleRate;
  clip->takes = info->takes;
  clip->encoded = std::make_shared<const engine::audio::Bytes>(std::move(bytes));
  return clip;
}

// First a healthy clip must play without a gap or a warning, then a damaged streamed clip and a
// damaged short one must each give one warning.
TEST_F(SoundOutTest, ALongCompressedClipIsStreamedAsItPlaysAndDamageIsNamed) {
  SoundOut sound(app.world(), *system, out);
  const auto bed =
      engine::audio::test::makeOgg(engine::audio::test::toneSamples(8 * 22050, 2, 22050, 330), 2, 22050);
  auto music = oggClip("bed.ogg", bed);
  ASSERT_TRUE(music->streamed());
  engine::AudioSource* radio = source("Music", music);
  radio->loop = true;
  radio->spatial = false;
  frame(sound);
  radio->play();
  frame(sound);
  double quietest = 1e9;
  // 600 frames are ten seconds, so the eight-second clip passes its loop point once. Keeping the
  // minimum makes a single silent frame enough to fail.
  for (int f = 0; f < 60 * 10; ++f) quietest = std::min(quietest, toneIn(frameMix(sound), 330));
  EXPECT_GT(quietest, 1000) << "heard in every frame, round its loop and on";
  EXPECT_TRUE(sound.takeWarnings().empty());

  // Damage a little way into a streamed clip and into a short one: each warned of once, by file and place.
  auto broken = bed;
  // Flipping one bit is sure to change the byte. The page offsets of the intact copy still hold
  // because no byte is added or removed.
  broken[engine::audio::test::pageStarts(bed)[4] + 30] ^= 0x40;
  auto shot = engine::audio::test::makeOgg(engine::audio::test::toneSamples(22050, 1, 22050), 1, 22050);
  shot[engine::audio::test::pageStarts(shot)[2] + 30] ^= 0x40;
  radio->setClip(oggClip("broken.ogg", broken));
  radio->play();
  engine::AudioSource* gun = source("Gun", oggClip("shot.ogg", shot), {}, 0);
  gun->play();
  // Two seconds of play reach the damage in the streamed clip, and the gun's second play() then
  // shows that the same damage is not reported again.
  for (int f = 0; f < 120; ++f) frame(sound);
  gun->play();
  frame(sound);
  std::vector<std::string> warnings = sound.takeWarnings();
  ASSERT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings);
  // rfind with position 0 returns 0 only if the text begins with the prefix, so the file's name
  // must come first.
  EXPECT_EQ(warnings[0].rfind("shot.ogg: damaged at byte", 0), 0u) << warnings[0];
  EXPECT_EQ(warnings[1].rfind("broken.ogg: ", 0), 0u) << warnings[1];
}

}  // namespace
}  // namespace engine::present
