/*
 * Feeds invented runs of frames to FrameStats and compares its summary, text line and JSON with
 * figures worked out by hand. The cases fix two rules: the slowest stretch is a window of 60
 * frames in a row, and a long run leaves its first 60 frames out while a short one keeps them. An
 * empty run has to give zeros in all three forms.
 */
#include "app/play/frame_stats.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

namespace app {
namespace {

// `count` frames of `seconds` each (busy for `busy` of it), drawn at `scale`.
void add(FrameStats& stats, int count, float seconds, float busy, float scale = 1) {
  // The simulation's share is set to a quarter of the busy time just to fill the field; no check
  // below reads it back.
  for (int i = 0; i < count; ++i) {
    FrameRecord f;
    f.seconds = seconds, f.busy = busy, f.simulation = busy / 4, f.scale = scale;
    stats.add(f);
  }
}

TEST(FrameStats, FramesASecondComeFromFrameLengths) {
  struct Case {
    const char* what;
    std::function<void(FrameStats&)> frames;
    double fpsMedian, fpsSlowest;
    int slowestFrom;
  };
  const Case cases[] = {
      {"steady frames", [](FrameStats& s) { add(s, 300, 0.010f, 0.010f); }, 100, 100, 60},
      // Paced to 60 with room to spare: the player sees 60, and so does the slowest second; the
      // busy time tells the room (the slowest stretch never reads faster than the run).
      {"paced frames with room", [](FrameStats& s) { add(s, 300, 1.0f / 60, 0.008f); }, 60, 60, 60},
      {"a slow second in the middle",
       [](FrameStats& s) {
         // The 60 slow frames fill one window exactly, so the slowest rate is 1 / 0.020 = 50, and
         // that window starts after the first 150 frames.
         add(s, 150, 0.010f, 0.010f);
         add(s, 60, 0.020f, 0.020f);
         add(s, 150, 0.010f, 0.010f);
       },
       100, 50, 150},
      {"a long run leaves its loading second out",
       [](FrameStats& s) {
         add(s, 60, 0.100f, 0.100f);
         add(s, 240, 0.010f, 0.010f);
       },
       100, 100, 60},
      {"a short run keeps it",
       [](FrameStats& s) {
         // With 120 frames, half at 100 ms and half at 10 ms, the median is the mean of the two
         // middle lengths, 55 ms, hence 1000 / 55. The loading frames stay in, so the slowest
         // window is 1 / 0.100 = 10 from frame 0.
         add(s, 60, 0.100f, 0.100f);
         add(s, 60, 0.010f, 0.010f);
       },
       1000.0 / 55, 10, 0},
      {"fewer frames than a window", [](FrameStats& s) { add(s, 10, 0.020f, 0.020f); }, 50, 50, 0},
  };
  for (const Case& c : cases) {
    FrameStats stats;
    c.frames(stats);
    const FrameSummary s = stats.summary();
    EXPECT_NEAR(s.fpsMedian, c.fpsMedian, 0.01) << c.what;
    EXPECT_NEAR(s.fpsSlowest, c.fpsSlowest, 0.01) << c.what;
    EXPECT_EQ(s.slowestFrom, c.slowestFrom) << c.what;
  }
}

TEST(FrameStats, TheScaleIsItsMinimumMedianAndShareBelowFull) {
  FrameStats stats;
  // Sorted, the scales are 0.5, 0.8, 1 and 1: the median is (0.8 + 1) / 2 = 0.9, and two of the
  // four lie below full.
  add(stats, 2, 0.01f, 0.01f, 1.0f);
  add(stats, 1, 0.01f, 0.01f, 0.5f);
  add(stats, 1, 0.01f, 0.01f, 0.8f);
  const FrameSummary s = stats.summary();
  EXPECT_FLOAT_EQ(s.scaleMin, 0.5f);
  EXPECT_FLOAT_EQ(s.scaleMedian, 0.9f);
  EXPECT_DOUBLE_EQ(s.belowFull, 0.5);
  EXPECT_NE(stats.text().find("scale min 0.50 median 0.90, 50.0% of frames below 1.0"), std::string::npos)
      << stats.text();
}

TEST(FrameStats, TheLineAndTheFileGiveTheSameFigures) {
  FrameStats stats;
  add(stats, 100, 0.010f, 0.010f);
  // Length and busy time differ here, so a figure taken from the wrong one shows: the rate is 1 /
  // 0.025 = 40, while the busy figure stays at 20 ms.
  add(stats, 60, 0.025f, 0.020f, 0.75f);
  add(stats, 100, 0.010f, 0.010f);
  stats.setRunSeconds(3.5);
  const std::string line = stats.text();
  EXPECT_NE(
      line.find("260 frames, 100.0 frames a second median, slowest 60 frames in a row 40.0 (from frame 100)"),
      std::string::npos)
      << line;
  EXPECT_NE(line.find("scale min 0.75 median 1.00"), std::string::npos) << line;
  const nlohmann::json j = nlohmann::json::parse(stats.json());
  EXPECT_EQ(j["frames"], 260);
  EXPECT_DOUBLE_EQ(j["fps"]["median"].get<double>(), 100.0);
  EXPECT_DOUBLE_EQ(j["fps"]["slowest60"].get<double>(), 40.0);
  EXPECT_EQ(j["fps"]["slowest60From"], 100);
  EXPECT_DOUBLE_EQ(j["frameMs"]["slowest60"].get<double>(), 25.0);
  EXPECT_DOUBLE_EQ(j["busyMs"]["slowest60"].get<double>(), 20.0);
  EXPECT_DOUBLE_EQ(j["scale"]["min"].get<double>(), 0.75);
  EXPECT_DOUBLE_EQ(j["scale"]["median"].get<double>(), 1.0);
  EXPECT_NEAR(j["scale"]["belowFull"].get<double>(), 0.3, 1e-4);  // of the 200 frames after the first 60
  EXPECT_FALSE(j.contains("passMs"));                             // only when the passes were timed
}

TEST(FrameStats, AnEmptyRunReadsAsNothing) {
  FrameStats stats;
  const FrameSummary s = stats.summary();
  EXPECT_EQ(s.frames, 0);
  EXPECT_EQ(s.fpsMedian, 0);
  EXPECT_NE(stats.text().find("0 frames"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(stats.json())["frames"], 0);
}

}  // namespace
}  // namespace app
