#include <gtest/gtest.h>

#include "engine/ui/cross_fade.h"

namespace engine::ui {
namespace {

TEST(CrossFade, GameTimeFadesStandStillAtTimeScaleZeroAndUnscaledOnesGoOn) {
  CrossFade game, real;
  game.start(0, 1, false);
  real.start(0, 1, true);
  for (int i = 0; i < 5; ++i) {
    game.advance(0.0, 0.1);  // paused: no game time, unscaled time goes on
    real.advance(0.0, 0.1);
  }
  EXPECT_FLOAT_EQ(game.alpha(), 1.0f);
  EXPECT_TRUE(game.running());
  EXPECT_NEAR(real.alpha(), 0.5f, 1e-6f);
  game.advance(0.25, 0.25);
  EXPECT_NEAR(game.alpha(), 0.75f, 1e-6f);
  EXPECT_FALSE(real.advance(0.0, 0.6));
  EXPECT_FLOAT_EQ(real.alpha(), 0.0f);
}

TEST(CrossFade, ANewFadeStartsFromTheCurrentAlpha) {
  CrossFade f;
  f.start(0, 1, false);
  f.advance(0.5, 0.5);
  ASSERT_NEAR(f.alpha(), 0.5f, 1e-6f);
  f.start(1, 2, false);  // from 0.5 up to 1 over 2 s
  EXPECT_NEAR(f.alpha(), 0.5f, 1e-6f);
  f.advance(1, 1);
  EXPECT_NEAR(f.alpha(), 0.75f, 1e-6f);
  // Restarted every frame toward the same target: each frame closes a share of what is left.
  CrossFade dim;
  dim.start(0, 0, true);
  for (int i = 0; i < 3; ++i) {
    dim.start(1, 2.5f, true);
    dim.advance(0, 0.5);
  }
  EXPECT_NEAR(dim.alpha(), 1 - 0.8f * 0.8f * 0.8f, 1e-5f);
}

TEST(CrossFade, ZeroDurationLandsAtOnceAndTargetsAreClamped) {
  CrossFade f;
  EXPECT_FLOAT_EQ(f.alpha(), 1.0f);
  f.start(0, 0, true);
  EXPECT_FLOAT_EQ(f.alpha(), 0.0f);
  EXPECT_FALSE(f.running());
  f.start(3, 0, false);
  EXPECT_FLOAT_EQ(f.alpha(), 1.0f);
  f.start(-1, -2, false);
  EXPECT_FLOAT_EQ(f.alpha(), 0.0f);
  f.start(0, 1, false);  // already there: nothing to run
  EXPECT_FALSE(f.running());
}

}  // namespace
}  // namespace engine::ui
