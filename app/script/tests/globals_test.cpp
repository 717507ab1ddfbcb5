// The globals of paths, read and written on a fresh app: what each reads, which are wrong paths and
// which sound paths find nothing, and what may be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/host/bridge.h"
#include "app/host/host.h"
#include "app/script/paths.h"

namespace app::script {
namespace {

namespace fs = std::filesystem;
using engine::Value;

// Each test gets a fresh app on a scene with a single object, so that the tables can name exact
// values.
class GlobalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("shamble-globals-" + std::to_string(getpid()));
    fs::create_directories(dir / "content" / "scenes");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before makeApp reads the content.
    std::ofstream(dir / "content" / "build.json") << R"({"scenes": ["Empty"]})";
    std::ofstream(dir / "content" / "scenes" / "Empty.json")
        << R"({"name": "Empty", "objects": [{"name": "Box", "id": "box", "tag": "Crate"}]})";
    engine::AppConfig config;
    config.dataDir = dir / "data";
    std::string why;
    app = host::makeApp(config, dir / "content", &why);
    // A failed assertion here leaves SetUp and skips the test body, so the tests may use the app
    // without checking it. TearDown still runs.
    ASSERT_TRUE(app) << why;
    ASSERT_TRUE(host::loadScene(*app, Value("Empty"), ids, &why)) << why;
    // This one step is what the table reads back as a frame count of 1 and a time of 0.25.
    app->world().step(0.25);
    app->settings().setInt("volume", 7);
  }
  void TearDown() override {
    // The app goes before the folder it was given for its data and content. After a failed SetUp
    // the pointer may be empty, and resetting it is harmless.
    app.reset();
    fs::remove_all(dir);
  }

  fs::path dir;
  std::unique_ptr<engine::App> app;
  // Filled by loadScene and then given to Paths, which takes its ids from here.
  host::IdMap ids;
};

TEST_F(GlobalsTest, ReadsEachGlobalByItsMembers) {
  struct Case {
    const char* path;
    Value want;            // when read
    // Empty means that the read must succeed; any text is the exact reason expected, and the
    // wanted value is then ignored.
    const char* why = "";  // otherwise why not
    // Set when the path itself is wrong. "Save.slots" leaves it false, since that member exists
    // and only the save file is lacking.
    bool badPath = false;
  };
  // A setting that was never stored reads as null and still counts as read. A bare "Time" is
  // refused as a member with an empty name, which is why its message quotes nothing.
  const Case cases[] = {
      {"Time.frameCount", 1},
      {"Time.time", 0.25},
      {"Time.timeScale", 1.0},
      {"Time.fixedDeltaTime", 0.02},
      {"App.quitRequested", false},
      {"App.platform", "Desktop"},
      {"Scene.name", "Empty"},
      {"Settings.volume", 7},
      {"Settings.missing", Value()},
      {"Save.exists", false},
      {"Count(tag:Crate)", 1},
      {"All(tag:Crate).name", Value::array({"Box"})},
      {"Save.slots", {}, "there is no save file"},
      {"Time.clock", {}, "no member \"clock\" on Time", true},
      {"Time", {}, "no member \"\" on Time", true},
      {"Scene.objects", {}, "no member \"objects\" on Scene", true},
      {"Save.file", {}, "no member \"file\" on Save", true},
      {"Log.lines", {}, "Log has no members", true},
      {"Settings.a.b", {}, "Settings is read as Settings.KEY", true},
  };
  Paths paths(*app, ids);
  for (const Case& c : cases) {
    Read r = paths.read(c.path);
    // The first character of the reason is the terminating zero just when the reason is empty, so
    // this expects success for exactly the rows without one.
    EXPECT_EQ(r.ok, *c.why == 0) << c.path << ": " << r.why;
    EXPECT_EQ(r.badPath, c.badPath) << c.path;
    if (r.ok)
      EXPECT_EQ(r.value, c.want) << c.path;
    else
      EXPECT_EQ(r.why, c.why) << c.path;
  }
  // The log is read whole, although "Log.lines" above is a wrong path. Only its being an array is
  // checked, not its lines.
  EXPECT_TRUE(paths.read("Log").value.is_array());
}

// Both the message of each write and the state left at the end are checked, so a write that is
// refused but still takes effect is caught.
TEST_F(GlobalsTest, WritesOnlyTheTimeScaleAndSettings) {
  struct Case {
    const char* path;
    Value v;
    const char* error;  // "" when written
  };
  // The rows run in order on one app. The accepted writes come first and the refused ones to the
  // same paths later, so the final checks also prove that a refusal leaves the earlier value in
  // place.
  const Case cases[] = {
      {"Time.timeScale", 0.5, ""},
      {"Settings.volume", 3, ""},
      {"Time.timeScale", 101, "Time.timeScale takes a number from 0 to 100"},
      {"Time.timeScale", "fast", "Time.timeScale takes a number from 0 to 100"},
      {"Time.time", 3, "\"Time.time\" is read-only"},
      {"Time.timeScale.x", 3, "\"Time.timeScale.x\" is read-only"},
      {"App.platform", "Android", "\"App.platform\" is read-only"},
      {"Scene.name", "Other", "\"Scene.name\" is read-only"},
      {"Log", 1, "\"Log\" is read-only"},
      {"Count(tag:Crate)", 2, "\"Count(tag:Crate)\" is read-only"},
      {"Settings.volume", 1.5, "a setting is an integer"},
      {"Settings", 1, "Settings is written as Settings.KEY"},
  };
  Paths paths(*app, ids);
  for (const Case& c : cases) EXPECT_EQ(paths.write(c.path, c.v), c.error) << c.path;
  // Still 0.5 from the first row: 101 is out of range and "fast" is no number, so neither may
  // replace it.
  EXPECT_EQ(app->world().time().timeScale, 0.5);
  // SetUp stored 7 and the table wrote 3; the later 1.5 must be neither stored nor rounded.
  EXPECT_EQ(app->settings().getInt("volume"), 3);
  EXPECT_EQ(app->platform, "Desktop");
}

}  // namespace
}  // namespace app::script
