/*
 * Runs small scenarios through ScriptDriver against an app with a one-object scene, and checks
 * what the driver counts, prints and reports. SetUp writes the content folder, script() writes and
 * reads a scenario, and run() builds the app, prepares the driver, loads the scene and then
 * alternates beforeFrame with a world step. A file that cannot be read leaves no driver, while a
 * bad step ends run() early; both leave their reason in the error string.
 */
#include "app/play/script_driver.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/host/host.h"
#include "engine/core/app.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A content folder with one empty scene, and a scenario file, both made for the test.
class ScriptDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running side by side out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("shamble-script-" + std::to_string(getpid()));
    fs::create_directories(dir / "content" / "scenes");
    std::ofstream(dir / "content" / "build.json") << R"({"scenes": ["Empty"]})";
    std::ofstream(dir / "content" / "scenes" / "Empty.json")
        << R"({"name": "Empty", "objects": [{"name": "Box", "id": "box"}]})";
  }
  void TearDown() override { fs::remove_all(dir); }

  std::unique_ptr<ScriptDriver> script(const std::string& text, std::string& error) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before read
    // opens the file.
    std::ofstream(dir / "s.json") << text;
    return ScriptDriver::read(dir / "s.json", error);
  }

  // Runs the script frame by frame as the player does, at most `limit` frames; the frames it took.
  int run(ScriptDriver& s, std::string& error, int limit = 1000) {
    engine::AppConfig config;
    config.dataDir = dir / "data";
    std::string why;
    app = host::makeApp(config, dir / "content", &why);
    EXPECT_TRUE(app) << why;
    EXPECT_TRUE(s.prepare(*app, why)) << why;
    EXPECT_TRUE(host::loadScene(*app, s.scene(), ids, &why)) << why;
    int frames = 0;
    while (!s.finished() && frames < limit) {
      if (!s.beforeFrame(*app, ids, error)) return frames;
      // The last steps may finish inside beforeFrame; without this second check one more frame
      // would be stepped and counted.
      if (s.finished()) break;
      app->world().step(s.frameTime());
      ++frames;
    }
    return frames;
  }

  fs::path dir;
  std::unique_ptr<engine::App> app;
  host::IdMap ids;
};

TEST_F(ScriptDriverTest, StepsRunBetweenTheFramesTheyWaitFor) {
  std::string error;
  // At 0.05 a frame, 0.5 seconds is 10 frames, so the count goes from 3 to 13, and time 1.0 is
  // reached at frame 20. The until counts as a passed check beside the five expects, which makes
  // 6.
  auto s = script(R"({"scene": "Empty", "frameTime": 0.05, "settings": {"shoot_tutorial": 1}, "steps": [
      {"frames": 3},
      {"expect": "Time.frameCount", "eq": 3},
      {"set": "#box.position", "value": [1, 2, 3]},
      {"seconds": 0.5},
      {"expect": "Time.frameCount", "eq": 13},
      {"expect": "#box.position", "near": [1, 2, 3]},
      {"expect": "Settings.shoot_tutorial", "eq": 1},
      {"until": "Time.time", "ge": 1.0, "timeout": 5},
      {"expect": "Time.frameCount", "eq": 20}
  ]})",
                  error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(run(*s, error), 20);
  EXPECT_EQ(error, "");
  EXPECT_EQ(s->failed(), 0);
  EXPECT_EQ(s->passed(), 6);
}

TEST_F(ScriptDriverTest, FailedExpectationsAreCountedAndWaitsTimeOut) {
  std::string error;
  // The first step fails but does not end the run. The second waits for a count that cannot come,
  // and 0.1 seconds is 6 frames at 60 a second; the range below leaves room for rounding.
  auto s = script(R"({"scene": "Empty", "steps": [
      {"expect": "Time.frameCount", "eq": 5},
      {"until": "Time.frameCount", "eq": -1, "timeout": 0.1}
  ]})",
                  error);
  ASSERT_TRUE(s) << error;
  testing::internal::CaptureStdout();
  int frames = run(*s, error);
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(s->failed(), 2);
  EXPECT_GE(frames, 6);
  EXPECT_LE(frames, 8);
  EXPECT_NE(printed.find("step 0: Time.frameCount"), std::string::npos) << printed;
  EXPECT_NE(printed.find("step 1: Time.frameCount"), std::string::npos) << printed;
}

TEST_F(ScriptDriverTest, KeysGoDownForOneFrame) {
  std::string error;
  // The key step takes no frame of its own: the 2 frames come from the two waits.
  auto s = script(R"({"scene": "Empty", "steps": [{"key": "r"}, {"frames": 1}, {"frames": 1}]})", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(run(*s, error), 2);
  EXPECT_EQ(error, "");
}

TEST_F(ScriptDriverTest, MalformedFilesAndStepsAreNamed) {
  struct Case {
    const char* text;
    bool readable;
    const char* reason;
  };
  // The first three are refused on reading; the others read well and fail when run() reaches the
  // step, numbered from 0.
  const Case cases[] = {
      {"not json", false, "bad JSON"},
      {R"({"scene": "Empty"})", false, "\"steps\""},
      {R"({"scene": "Empty", "steps": [], "frameTime": 3})", false, "frameTime"},
      {R"({"scene": "Empty", "steps": [{"jump": 1}]})", true, "step 0: unknown step \"jump\""},
      {R"({"scene": "Empty", "steps": [{"frames": 1}, {"call": "#nobody.Fly"}]})", true, "step 1:"},
      {R"({"scene": "Empty", "steps": [{"pointer": "down"}]})", true, "step 0: a pointer goes down"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto s = script(c.text, error);
    ASSERT_EQ(bool(s), c.readable) << c.text << ": " << error;
    if (s) run(*s, error);
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    // The map belongs to the fixture, so ids from this case's scene would otherwise still be there
    // when the next one loads.
    ids.clear();
  }
}

}  // namespace
}  // namespace app
