#include "engine/audio/voice_budget.h"

#include <gtest/gtest.h>

namespace engine::audio {
namespace {

TEST(DistanceGain, FullWithinTheMinimumFadingToTheMaximum) {
  // With a minimum of 10 and rolloff 1, distance 40 gives 10 / (10 + 30) = 0.25; distance 500 is
  // held at 100 and gives 0.1.
  struct Case {
    float distance, min, max, rolloff, gain;
  } cases[] = {
      {0, 10, 100, 1, 1},      {10, 10, 100, 1, 1},     {20, 10, 100, 1, 0.5f},     {40, 10, 100, 1, 0.25f},
      {100, 10, 100, 1, 0.1f}, {500, 10, 100, 1, 0.1f}, {20, 10, 100, 2, 1 / 3.0f}, {80, 10, 100, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(distanceGain(c.distance, c.min, c.max, c.rolloff), c.gain, 1e-5f)
        << c.distance << " " << c.min << " " << c.max << " " << c.rolloff;
}

TEST(ChooseVoices, ImportanceThenLoudnessThenNewest) {
  int a = 0, b = 0, c = 0;
  VoiceBudget budget;
  budget.voices = 3;
  std::vector<VoiceWish> wishes = {
      {0.9f, 200, &a, 1},  // loud background
      {0.2f, 0, &b, 2},    // quiet but most important
      {0.5f, 128, &c, 3},  // ordinary
      {0.5f, 128, &c, 4},  // ordinary, newer: wins the tie
      {0.0f, 0, &b, 5},    // silent: never worth a voice
  };
  // The silent wish ranks second by its priority but uses no voice, so both ordinary ones fit and
  // the loud background comes too late.
  EXPECT_EQ(chooseVoices(wishes, budget), (std::vector<bool>{false, true, true, true, false}));
}

TEST(ChooseVoices, ACrowdIsHeldToItsShare) {
  int growl = 0, moan = 0, shot = 0;
  std::vector<VoiceWish> wishes;
  for (int i = 0; i < 30; ++i)
    wishes.push_back({1.0f - i * 0.01f, 200, i % 2 ? &growl : &moan, std::uint64_t(i)});
  // Quieter than the whole crowd, whose gains end at 0.71, but ranked first by its priority.
  wishes.push_back({0.3f, 10, &shot, 99});
  VoiceBudget budget;
  budget.perClip = 3;
  budget.background = 5;
  std::vector<bool> heard = chooseVoices(wishes, budget);
  int growls = 0, moans = 0;
  for (int i = 0; i < 30; ++i) (i % 2 ? growls : moans) += heard[i];
  EXPECT_EQ(growls, 2);  // the five background voices go to the loudest: moans 0, 2, 4 and growls 1, 3
  EXPECT_EQ(moans, 3);
  EXPECT_TRUE(heard.back());
  EXPECT_TRUE(heard[0] && heard[1] && heard[2] && heard[3] && heard[4]);
}

// Each limit binds where the others leave room: five wishes, the loudest first, under one tight limit.
TEST(ChooseVoices, EachLimitHoldsByItself) {
  int c0 = 0, c1 = 0, c2 = 0, c3 = 0, c4 = 0;
  const void* const many[] = {&c0, &c1, &c2, &c3, &c4};
  struct Case {
    const char* limit;
    int voices, perClip, background;
    bool oneClip;  // all five wishes of one clip, else each of its own
    int priority;  // of all five
    std::vector<bool> heard;
  } cases[] = {
      {"voices", 2, 3, 8, false, 64, {true, true, false, false, false}},
      {"one clip's voices", 24, 3, 8, true, 64, {true, true, true, false, false}},
      {"one clip's voices, in the background", 24, 2, 8, true, 200, {true, true, false, false, false}},
      {"the background's voices", 24, 3, 1, false, 200, {true, false, false, false, false}},
      {"none", 24, 5, 8, true, 200, {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    VoiceBudget budget;
    budget.voices = c.voices, budget.perClip = c.perClip, budget.background = c.background;
    std::vector<VoiceWish> wishes;
    for (int i = 0; i < 5; ++i)
      wishes.push_back({1.0f - 0.1f * i, c.priority, c.oneClip ? many[0] : many[i], std::uint64_t(i)});
    EXPECT_EQ(chooseVoices(wishes, budget), c.heard);
  }
}

TEST(VoiceBudget, TheBackgroundDucksUnderAShotAndComesBack) {
  VoiceBudget b;
  EXPECT_EQ(b.duckGain(-1), 1.0f);  // no shot yet
  EXPECT_EQ(b.duckGain(0), b.duckTo);
  EXPECT_EQ(b.duckGain(b.duckHold), b.duckTo);
  // Halfway through the release the gain is halfway back: 0.75 for a duckTo of 0.5.
  EXPECT_NEAR(b.duckGain(b.duckHold + b.duckRelease / 2), (1 + b.duckTo) / 2, 1e-6);
  EXPECT_EQ(b.duckGain(b.duckHold + b.duckRelease), 1.0f);
}

}  // namespace
}  // namespace engine::audio
