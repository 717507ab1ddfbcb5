/*
 * Drives AudioSource through a real App and World and checks its playback position, its delayed
 * starts, what activation and clip changes do to it, and what hosts see as events, voices and
 * trace lines. The fixture installs the audio system into the app's world and hands out a source
 * with a half-second silent clip, so expected positions follow from the number of frames stepped.
 * The last test writes sound files to a temporary directory and loads them through an asset store.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "ogg_bytes.h"
#include "wav_bytes.h"

namespace engine {
namespace {

// 25 of these frames span the fixture's 0.5 s clip.
constexpr double kFrame = 0.02;

struct AudioFixture {
  App app{AppConfig{}};
  // Declared after app because both references reach into it; members are built in order, so the
  // world exists before the audio system is installed.
  World& world = app.world();
  AudioSystem& audio = installAudio(world);
  std::shared_ptr<AudioClip> shot = AudioClip::silent("shot", 0.5);

  AudioSource* source(bool playOnAwake = false) {
    // The flag and the clip are set before the batch ends; a source made with playOnAwake is then
    // already playing when this returns, without a frame being stepped.
    world.beginBatch();
    auto* s = world.createObject("Gun")->addComponent<AudioSource>();
    s->playOnAwake = playOnAwake;
    s->setClip(shot);
    world.endBatch();
    return s;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
};

TEST(AudioSource, PlaysForItsClipsLengthThenStops) {
  AudioFixture f;
  AudioSource* s = f.source();
  f.frames(1);
  EXPECT_FALSE(s->isPlaying());
  s->play();
  EXPECT_TRUE(s->isPlaying());
  f.frames(24);  // 0.48 s
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.48f, 1e-4f);
  // The 25th frame brings the position to 0.5 s, the clip's end, so the source stops and rewinds
  // to 0.
  f.frames(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST(AudioSource, LoopsWhenAsked) {
  AudioFixture f;
  AudioSource* s = f.source();
  s->loop = true;
  s->play();
  f.frames(60);  // 1.2 s of a 0.5 s clip
  EXPECT_TRUE(s->isPlaying());
  // 1.2 s wraps twice: 1.2 - 2 * 0.5 = 0.2. With loop off, the 15 frames that follow add 0.3 s and
  // reach the end.
  EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
  s->loop = false;
  f.frames(15);
  EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, StartsAfterItsDelay) {
  AudioFixture f;
  AudioSource* s = f.source();
  s->playDelayed(0.1f);
  // Four frames are 0.08 s, short of the delay; after six, 0.12 s have passed, which leaves 0.02 s
  // of playback.
  f.frames(4);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  f.frames(2);  // due within the fifth frame; the sixth plays on
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.02f, 1e-4f);
}

TEST(AudioSource, PositionAdvancesWhileTheGameIsPaused) {
  AudioFixture f;
  AudioSource* s = f.source();
  f.world.time().timeScale = 0;
  s->play();
  f.frames(10);
  EXPECT_DOUBLE_EQ(f.world.time().time, 0.0);
  EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
  s->playDelayed(0.05f);  // delays count unscaled time too
  f.frames(3);
  EXPECT_TRUE(s->isPlaying());
}

TEST(AudioSource, PlayOnAwakeDisableAndRemoval) {
  std::vector<SoundEvent::Kind> events;
  AudioFixture f;
  AudioSource* s = f.source(/*playOnAwake=*/true);
  EXPECT_TRUE(s->isPlaying());
  f.frames(5);
  s->object().setActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->play();  // an inactive source cannot play
  EXPECT_FALSE(s->isPlaying());
  s->object().setActive(true);  // plays again from the start on activation
  EXPECT_TRUE(s->isPlaying());
  // Five frames had passed before the deactivation, so 0 here shows a rewind and not a resume.
  EXPECT_FLOAT_EQ(s->time(), 0.0f);

  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  s->setEnabled(true);
  Ref<AudioSource> ref = s;
  // Set only now, so the starts from activation and enabling stay out of the list and the
  // removal's Stop is its sole entry.
  f.audio.setEventSink([&](const SoundEvent& e) { events.push_back(e.kind); });
  f.world.step(kFrame);
  EXPECT_EQ(f.audio.voices().size(), 1u);
  f.world.destroy(s);
  f.world.step(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(events, (std::vector<SoundEvent::Kind>{SoundEvent::Kind::Stop}));
  EXPECT_TRUE(f.audio.voices().empty());
}

TEST(AudioSource, AnotherClipStopsWhatPlays) {
  AudioFixture f;
  AudioSource* s = f.source();
  s->play();
  f.frames(3);
  s->setClip(f.shot);  // the same clip: goes on
  EXPECT_TRUE(s->isPlaying());
  // The new clip is as long as the old one, so a source that compared lengths alone would play on
  // and fail here.
  s->setClip(AudioClip::silent("reload", 0.5));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->clip()->name(), "reload");
  s->setClip(nullptr);
  s->play();
  EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, HostsSeeStartsStopsAndVoices) {
  std::vector<std::string> trace, events;  // outlive the app, whose last calls still reach the sinks
  AudioFixture f;
  f.app.setTraceSink([&](const std::string& line) { trace.push_back(line); });
  f.audio.setEventSink([&](const SoundEvent& e) {
    // std::to_string gives six decimals and the cut keeps two, so an offset of 0.005 also reads
    // 0.00; the exact figure is checked on the voice instead.
    events.push_back((e.kind == SoundEvent::Kind::Start ? "start " : "stop ") + e.clip->name() + " at " +
                     std::to_string(e.offset).substr(0, 4));
  });
  AudioSource* s = f.source();
  s->volume = 0.5f;
  s->play();
  f.frames(2);
  s->play();  // restarts
  s->stop();
  s->playDelayed(0.01f);
  f.world.step(0.015);  // comes due 0.005 s before the end of the frame
  auto voices = f.audio.voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].source, s->id());
  EXPECT_EQ(voices[0].clip->name(), "shot");
  EXPECT_FLOAT_EQ(voices[0].volume, 0.5f);
  // 0.01f lies about 2.2e-10 below 0.01, which the tolerance of 1e-9 takes in.
  EXPECT_NEAR(voices[0].time, 0.005, 1e-9);
  f.frames(30);  // plays out
  EXPECT_TRUE(f.audio.voices().empty());
  EXPECT_EQ(events, (std::vector<std::string>{"start shot at 0.00", "start shot at 0.00", "stop shot at 0.00",
                                              "start shot at 0.00", "stop shot at 0.00"}));
  int started = 0;
  for (const std::string& line : trace) started += line.find("sound shot on Gun") != std::string::npos;
  // The first play, the restart and the delayed start. The restart gives no stop event of its own,
  // which is why two starts stand side by side in the list above.
  EXPECT_EQ(started, 3);
}

TEST(AudioSource, ReflectedMembersAndListenerVolume) {
  AudioFixture f;
  AudioSource* s = f.source();
  const TypeInfo& t = s->typeInfo();
  EXPECT_EQ(t.field("isPlaying")->get(s), false);
  f.app.assets().add("clip", AudioClip::silent("step", 0.3));
  EXPECT_EQ(t.field("clip")->set(s, value::asset("clip", "step")), "");
  EXPECT_EQ(s->clip()->name(), "step");
  EXPECT_EQ(t.field("clip")->get(s), value::asset("clip", "step"));
  EXPECT_EQ(t.field("loop")->set(s, true), "");
  EXPECT_EQ(t.field("time")->access, Access::Private);
  std::string err = t.op("Play")->call(s, {}, nullptr);
  EXPECT_EQ(err, "");
  EXPECT_EQ(t.field("isPlaying")->get(s), true);
  EXPECT_EQ(t.field("time")->set(s, 0.25), "");
  EXPECT_NEAR(t.field("time")->get(s).get<double>(), 0.25, 1e-6);
  EXPECT_EQ(t.op("PlayDelayed")->call(s, {Value(1.0)}, nullptr), "");
  EXPECT_EQ(t.field("isPlaying")->get(s), false);

  registerAudioTypes();
  const TypeInfo* listener = TypeRegistry::instance().find("AudioListener");
  ASSERT_TRUE(listener);
  // A static member needs no object, hence the null; resetStatics() then puts the volume back to
  // 1, which also keeps the 0 from reaching later tests in this process.
  listener->field("volume")->set(nullptr, 0.0);
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
  listener->resetStatics();
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
}

TEST(AudioClip, LoadsOggOrWavFilesByNameAndDecodesOnlyWhenAsked) {
  auto dir = std::filesystem::temp_directory_path() / ("clip_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  audio::test::WavLayout layout;
  layout.rate = 1000;
  layout.data.assign(2 * 250, 0);  // 250 frames: a quarter of a second
  write("growl.wav", audio::test::makeWav(layout));
  // Two takes of a second and a half each; and a clip in both forms, of which the Ogg file is the one read.
  const auto shots =
      audio::test::makeOgg(audio::test::toneSamples(66150, 1, 22050), 1, 22050, {{"TAKES", "2"}});
  write("shot.ogg", shots);
  write("both.ogg", shots);
  write("both.wav", audio::test::makeWav(layout));
  auto damaged = shots;
  const auto pages = audio::test::pageStarts(damaged);
  ASSERT_GE(pages.size(), 4u);
  // Flipping bits changes the page's content but not its size, and leaves the header pages whole,
  // so the clip still loads and the damage shows only in decode().
  damaged[pages[2] + 50] ^= 0x33;  // the first page of sound
  write("damaged.ogg", damaged);

  AssetStore store;
  store.setLoader("clip", clipLoader(dir));
  std::string error;
  auto wav = store.get<AudioClip>("growl", &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(wav->name(), "growl");
  EXPECT_DOUBLE_EQ(wav->length, 0.25);
  EXPECT_EQ(wav->file, dir / "growl.wav");
  ASSERT_TRUE(wav->pcm);
  EXPECT_EQ(wav->pcm->frames(), 250);

  auto shot = store.get<AudioClip>("shot", &error);
  ASSERT_TRUE(shot) << error;
  // 66150 frames at 22050 Hz are 3 s, halved by TAKES=2; decode() returns both takes in one
  // buffer.
  EXPECT_EQ(shot->takes, 2);
  EXPECT_DOUBLE_EQ(shot->length, 1.5) << "a take's length";
  EXPECT_FALSE(shot->pcm) << "nothing decoded at load";
  EXPECT_TRUE(shot->encoded && shot->audible() && !shot->streamed());
  auto decoded = shot->decode();
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ((*decoded)->frames(), 66150) << "every take";
  EXPECT_EQ(store.get<AudioClip>("both", &error)->file, dir / "both.ogg");

  // Damage in the sound is found where the clip is decoded, and named with its file.
  auto broken = store.get<AudioClip>("damaged", &error);
  ASSERT_TRUE(broken) << error;
  auto refused = broken->decode();
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.error().find("damaged.ogg: damaged at byte"), std::string::npos) << refused.error();
  // With neither file present, the error names the Ogg one.
  EXPECT_FALSE(store.get<AudioClip>("nothing", &error));
  EXPECT_NE(error.find("nothing.ogg: cannot be read"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
