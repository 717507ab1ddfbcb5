// A run on a data folder another game holds: it plays, told so, and writes nothing there; a file that
// would write a save first is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/run/run.h"
#include "engine/core/durable_file.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Holds the lock on a data folder itself, then runs two files on that folder: one that must be
// refused before its steps, and one that must play through without saving. The process id in the
// folder name keeps parallel runs apart.
TEST(DataFolderHeldElsewhere, ARunPlaysWithoutSavingAndASaveKeyIsRefused) {
  fs::path dir = fs::temp_directory_path() / ("shamble-held-" + std::to_string(getpid()));
  fs::create_directories(dir / "data");
  engine::FolderLock other;
  // An ASSERT, since nothing below means anything unless the lock is really held.
  ASSERT_EQ(other.tryHold(dir / "data"), engine::FolderLock::State::Held);
  // The unnamed stream closes at the end of the statement, so the file is complete on disk before
  // the run reads it.
  std::ofstream(dir / "save.json") << R"({"scene": "GreyBox", "save": [null, null, null, null, null, null],
      "steps": [{"expect": "Save.exists", "eq": false}]})";
  std::ofstream(dir / "plays.json") << R"({"scene": "GreyBox", "steps": [
      {"call": "SaveLoadGame.SaveGameData", "args": [0]},
      {"expect": "Save.exists", "eq": false},
      {"expect": "Log", "contains": "warning: not writing the save file"}]})";
  RunOptions options;
  options.contentDir = SHAMBLE_SOURCE_CONTENT;
  options.dataDir = dir / "data";

  options.files = {dir / "save.json"};
  testing::internal::CaptureStdout();
  EXPECT_EQ(runScenarios(options), 2);
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find(": save: another game is running on the data folder"), std::string::npos) << printed;

  options.files = {dir / "plays.json"};
  testing::internal::CaptureStdout();
  // The warning about the held folder goes to stderr, the totals to stdout, so both are captured.
  testing::internal::CaptureStderr();
  EXPECT_EQ(runScenarios(options), 0);
  printed = testing::internal::GetCapturedStdout();
  std::string warned = testing::internal::GetCapturedStderr();
  // Two, not three: the call step is no expectation and is not counted.
  EXPECT_NE(printed.find("2 passed, 0 failed"), std::string::npos) << printed;
  EXPECT_NE(warned.find("plays.json: warning: another game is running on the data folder"), std::string::npos)
      << warned;
  EXPECT_FALSE(fs::exists(dir / "data" / "savedData.gd"));
  // Let go of the lock before its folder is deleted.
  other.release();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace app
