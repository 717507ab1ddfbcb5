/*
 * Tests the playback model alone, with no world or clip: each test sets a length, starts playback
 * and passes time by hand through advance(). Positions reached by adding time are compared with a
 * tolerance, those that are set to 0 exactly.
 */
#include <gtest/gtest.h>

#include "engine/audio/playback.h"

namespace engine::audio {
namespace {

TEST(Playback, PlaysForTheClipsLengthThenStopsAndRewinds) {
  Playback p;
  p.setClipLength(0.5);
  p.play();
  EXPECT_TRUE(p.isPlaying());
  EXPECT_DOUBLE_EQ(p.time(), 0.0);
  EXPECT_FALSE(p.advance(0.2).ended);
  EXPECT_NEAR(p.time(), 0.2, 1e-12);
  p.advance(0.2);
  EXPECT_TRUE(p.isPlaying());
  // The third 0.2 s would reach 0.6 s, past the 0.5 s clip.
  PlaybackEvents e = p.advance(0.2);
  EXPECT_TRUE(e.ended);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_DOUBLE_EQ(p.time(), 0.0);
  EXPECT_FALSE(p.advance(1.0).ended);  // stays stopped
}

TEST(Playback, LoopsWhenAsked) {
  Playback p;
  p.setClipLength(0.5);
  p.loop = true;
  p.play();
  p.advance(0.4);
  // 0.4 + 0.3 is 0.7 s, one pass of 0.5 s and 0.2 s of the next.
  PlaybackEvents e = p.advance(0.3);
  EXPECT_TRUE(e.looped);
  EXPECT_TRUE(p.isPlaying());
  EXPECT_NEAR(p.time(), 0.2, 1e-12);
  // From 0.2 s this reaches 1.3 s, two full passes and 0.3 s.
  p.advance(1.1);  // wraps more than once in one advance
  EXPECT_NEAR(p.time(), 0.3, 1e-12);
  p.loop = false;  // the current pass plays out, then it stops
  p.advance(0.3);
  EXPECT_FALSE(p.isPlaying());
}

TEST(Playback, StartsAfterItsDelayWithTheRestOfTheFrame) {
  Playback p;
  p.setClipLength(1.0);
  p.playDelayed(0.25);
  EXPECT_TRUE(p.isWaiting());
  EXPECT_FALSE(p.isPlaying());
  EXPECT_FALSE(p.advance(0.2).started);
  EXPECT_DOUBLE_EQ(p.time(), 0.0);
  // Only 0.05 s of the delay is left, so the other half of this step is played.
  PlaybackEvents e = p.advance(0.1);
  EXPECT_TRUE(e.started);
  EXPECT_TRUE(p.isPlaying());
  EXPECT_FALSE(p.isWaiting());
  EXPECT_NEAR(p.time(), 0.05, 1e-12);

  // Stop and play cancel a waiting start.
  p.playDelayed(0.1);
  p.stop();
  p.advance(0.5);
  EXPECT_FALSE(p.isPlaying());
  p.playDelayed(0.1);
  p.play();
  EXPECT_TRUE(p.isPlaying());
  EXPECT_FALSE(p.isWaiting());
  // A start that was still pending would come due here and report itself.
  EXPECT_FALSE(p.advance(0.2).started);
}

TEST(Playback, PlayRestartsAndANewClipStops) {
  Playback p;
  p.setClipLength(2.0);
  p.play();
  p.advance(0.7);
  p.play();
  EXPECT_DOUBLE_EQ(p.time(), 0.0);
  p.advance(0.7);
  p.setClipLength(2.0);  // the same clip again changes nothing
  EXPECT_TRUE(p.isPlaying());
  p.setClipLength(3.0);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_DOUBLE_EQ(p.time(), 0.0);
}

TEST(Playback, WithoutAClipNothingPlays) {
  Playback p;
  p.play();
  EXPECT_FALSE(p.isPlaying());
  p.playDelayed(0.1);
  EXPECT_FALSE(p.isWaiting());
  p.setTime(3);
  EXPECT_DOUBLE_EQ(p.time(), 0.0);
}

TEST(Playback, SetTimeStaysInsideTheClip) {
  Playback p;
  p.setClipLength(1.0);
  p.setTime(-1);
  EXPECT_DOUBLE_EQ(p.time(), 0.0);
  p.setTime(5);
  // The upper limit is the largest double below the length, so the position stays under 1.0 yet
  // very close to it.
  EXPECT_LT(p.time(), 1.0);
  EXPECT_GT(p.time(), 0.999);
  p.setTime(0.25);
  // play() begins at 0 whatever position was set before.
  p.play();
  EXPECT_DOUBLE_EQ(p.time(), 0.0);
}

}  // namespace
}  // namespace engine::audio
