// The step interpreter played two ways: headless, running its own frames, and frame by frame from
// outside, as the desktop player's window loop does. Both must print and count the same.
#include "app/script/steps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/host/host.h"

namespace app::script {
namespace {

namespace fs = std::filesystem;

// Holds only the folder. Each play makes and destroys its own app, so two runs in one test share
// no world.
class StepPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("shamble-steps-" + std::to_string(getpid()));
    fs::create_directories(dir / "content" / "scenes");
    std::ofstream(dir / "content" / "build.json") << R"({"scenes": ["Empty"]})";
    std::ofstream(dir / "content" / "scenes" / "Empty.json")
        << R"({"name": "Empty", "objects": [{"name": "Box", "id": "box"}]})";
  }
  void TearDown() override { fs::remove_all(dir); }

  struct Played {
    std::string printed;
    Tally tally;
    int frames = 0;  ///< run from outside; -1 when the player ran them itself
    // The world's own count, set against the frames counted by the outside loop.
    long frameCount = 0;
    // Where and why the steps were malformed, as "step 2: ..."; empty when they played through.
    std::string malformed;
  };

  // Plays `steps` on a fresh app, headless (`outside` false) or frame by frame from outside.
  Played play(const char* steps, bool outside) {
    Played p;
    engine::AppConfig config;
    config.dataDir = dir / "data";
    std::string why;
    auto app = host::makeApp(config, dir / "content", &why);
    EXPECT_TRUE(app) << why;
    // The frame length must match the 0.05 stepped in the outside loop below, or the two ways
    // would advance game time differently. The player is declared after the app it refers to, so
    // it is destroyed first.
    StepPlayer player("s.json", *app, 0.05);
    EXPECT_TRUE(host::loadScene(*app, engine::Value("Empty"), player.ids(), &why)) << why;
    engine::Value doc = engine::Value::parse(steps);
    // Capturing starts after loading, so only what the steps print is compared. A Malformed is
    // caught below, before the capture is collected, so that the capture always ends for it.
    testing::internal::CaptureStdout();
    try {
      if (outside) {
        player.begin(doc, p.tally);
        // beforeFrame plays the steps that are due and returns true when they need a frame, so
        // each true is answered with exactly one step of the world.
        while (player.beforeFrame()) {
          app->world().step(0.05);
          ++p.frames;
        }
        EXPECT_TRUE(player.finished());
      } else {
        p.frames = -1;
        player.run(doc, p.tally);
      }
    } catch (const Malformed& m) {
      p.malformed = m.where + ": " + m.reason;
    }
    p.printed = testing::internal::GetCapturedStdout();
    p.frameCount = app->world().time().frameCount;
    return p;
  }

  fs::path dir;
};

// At 0.05 s a frame, 3 frames and then 0.5 s give 13 frames and 0.65 s; reaching 1.0 s takes 7
// more, hence 20. The "until" that already holds adds none. The passes are steps 1, 4, 5, 6 and 7.
// The failures are step 10, which times out, step 11, where x is 1 and not 2, and step 13, where a
// time scale of 0 stops game time.
TEST_F(StepPlayerTest, FrameByFrameFromOutsidePlaysAsHeadless) {
  const char* steps = R"([
      {"frames": 3},
      {"expect": "Time.frameCount", "eq": 3},
      {"set": "#box.position", "value": [1, 2, 3]},
      {"seconds": 0.5},
      {"expect": "Time.frameCount", "eq": 13},
      {"until": "Time.time", "ge": 1.0, "timeout": 5},
      {"until": "Time.time", "ge": 0.5, "note": "holds at once: no frame"},
      {"expect": "Time.frameCount", "eq": 20},
      {"key": "r"},
      {"frames": 0},
      {"until": "Time.frameCount", "eq": -1, "timeout": 0.1, "note": "times out"},
      {"expect": "#box.position.x", "eq": 2, "note": "fails"},
      {"set": "Time.timeScale", "value": 0},
      {"seconds": 0.1},
      {"print": "Time.frameCount"}
  ])";
  // The headless run ends completely before the outside one starts, which matters because
  // GoogleTest allows only one capture of the output at a time.
  Played headless = play(steps, false), outside = play(steps, true);
  EXPECT_EQ(headless.malformed, "");
  EXPECT_EQ(outside.printed, headless.printed);
  EXPECT_EQ(outside.tally.passed, headless.tally.passed);
  EXPECT_EQ(outside.tally.failed, headless.tally.failed);
  EXPECT_EQ(outside.frameCount, headless.frameCount);
  // Every frame of the world came from the outside loop; the player must not step the world itself
  // in this mode.
  EXPECT_EQ(outside.frames, outside.frameCount);
  EXPECT_EQ(headless.tally.passed, 5);
  EXPECT_EQ(headless.tally.failed, 3);
  // Steps are counted from 0 in messages, so this is the eleventh entry of the list.
  EXPECT_NE(headless.printed.find("s.json: step 10: Time.frameCount"), std::string::npos) << headless.printed;
  EXPECT_NE(headless.printed.find("s.json: step 13: seconds: game time advanced 0 of 0.1 s"),
            std::string::npos)
      << headless.printed;
}

// The unknown step is reported when its turn comes, not beforehand: the first two frames have run
// by then. The five frames after it never do, so the count stays at 2 instead of reaching 7.
TEST_F(StepPlayerTest, AMalformedStepStopsBothAtItsIndex) {
  const char* steps =
      R"([{"frames": 2}, {"expect": "Time.frameCount", "eq": 2}, {"jump": 1}, {"frames": 5}])";
  Played headless = play(steps, false), outside = play(steps, true);
  EXPECT_EQ(headless.malformed, "step 2: unknown step \"jump\"");
  EXPECT_EQ(outside.malformed, headless.malformed);
  EXPECT_EQ(outside.frameCount, 2);
  EXPECT_EQ(headless.frameCount, 2);
}

}  // namespace
}  // namespace app::script
