/*
 * Checks the effect's clock and layout by stepping a real world in 0.02 s frames. The fixture
 * installs the VisualSystem before any effect plays, since play() registers with it and time would
 * otherwise stand still. Expected times follow from 0.2 s of emission, 0.1 s of life and 100
 * particles a second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/visual/visual_system.h"

namespace engine {
namespace {

struct ParticleFixture {
  // Declared first because members are initialized in order, and the two references below come
  // from it.
  App app{AppConfig{}};
  World& world = app.world();
  VisualSystem& visual = installVisual(world);

  ParticleSystem* effect(bool looping, bool playOnAwake = false) {
    world.beginBatch();
    auto* p = world.createObject("Muzzle")->addComponent<ParticleSystem>();
    // Set before the batch ends: looping and playOnAwake default to true, so an effect enabled
    // earlier would start with the wrong settings.
    p->looping = looping;
    p->playOnAwake = playOnAwake;
    p->duration = 0.2f;
    p->lifetime = 0.1f;
    p->rate = 100;
    world.endBatch();
    return p;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(0.02);
  }
};

TEST(ParticleSystem, PlaysUntilStoppedOrItsDurationHasLivedOut) {
  ParticleFixture f;
  ParticleSystem* once = f.effect(false);
  ParticleSystem* loop = f.effect(true);
  once->play();
  loop->play();
  f.frames(14);  // 0.28 s: still living out 0.2 s of emission plus 0.1 s of life
  EXPECT_TRUE(once->isPlaying());
  // 16 frames make 0.32 s, past the 0.3 s at which the last particle is gone.
  f.frames(2);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_FALSE(once->isAlive());
  EXPECT_TRUE(loop->isPlaying());

  loop->stop();
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_TRUE(loop->isAlive());  // the last particles live out
  // Stopped at 0.32 s, the loop has particles until 0.42 s; six more frames reach 0.44 s.
  f.frames(6);
  EXPECT_FALSE(loop->isAlive());
  EXPECT_EQ(loop->typeInfo().field("isPlaying")->get(loop), false);
}

TEST(ParticleSystem, PlayWhilePlayingGoesOnAndPlayOnAwakeStarts) {
  ParticleFixture f;
  ParticleSystem* p = f.effect(true, /*playOnAwake=*/true);
  EXPECT_TRUE(p->isPlaying());
  f.frames(5);
  // Returns early while playing, so the clock keeps its 5 x 0.02 s instead of restarting.
  p->play();
  EXPECT_NEAR(p->time(), 0.1f, 1e-5f);
  p->stop();
  p->play();
  EXPECT_FLOAT_EQ(p->time(), 0.0f);
  p->object().setActive(false);  // hidden: stops and clears
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->isAlive());
  p->play();
  EXPECT_FALSE(p->isPlaying()) << "an inactive effect does not play";
  p->object().setActive(true);
  EXPECT_TRUE(p->isPlaying());
}

TEST(ParticleSystem, StandsStillWhileTheGameIsPaused) {
  ParticleFixture f;
  ParticleSystem* p = f.effect(false);
  p->play();
  f.world.time().timeScale = 0;
  // Unpaused, 50 frames would be a full second and the effect would have ended.
  f.frames(50);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_FLOAT_EQ(p->time(), 0.0f);
}

TEST(ParticleSystem, ParticlesFollowTheEmitterTheSameWayEveryRun) {
  auto layout = [](std::vector<Particle>& out) {
    // A new world for each call, so equal layouts can't come from shared state.
    ParticleFixture f;
    ParticleSystem* p = f.effect(true);
    p->transform().setPosition({5, 1, 0});
    p->transform().setEulerAngles({0, 90, 0});  // shooting along +x
    p->speed = 10;
    p->play();
    f.frames(3);
    p->particlesNow(out);
  };
  std::vector<Particle> a, b;
  layout(a);
  layout(b);
  // 0.06 s at 100 a second, each living 0.1 s: six particles, the oldest 0.06 s old.
  ASSERT_EQ(a.size(), 6u);
  ASSERT_EQ(b.size(), a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    Vec3 d = a[i].position - Vec3{5, 1, 0};
    // Particle i is born at i / 100 s, so the ages run from 0.06 down to 0.01.
    float age = 0.06f - 0.01f * static_cast<float>(i);
    EXPECT_NEAR(d.length(), 10 * age, 1e-3f);
    if (d.length() > 1e-3f) {
      // The forward direction is +x here, so d.x over the length is the cosine of the tilt.
      // Rounding could lift it above 1, where acos gives NaN.
      EXPECT_LE(std::acos(std::min(1.0f, d.x / d.length())) * kRad2Deg, 25.0f + 1e-2f);
    }
    EXPECT_NEAR(a[i].color.a, 1 - age / 0.1f, 1e-3f);
  }
}

}  // namespace
}  // namespace engine
