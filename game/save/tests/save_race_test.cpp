// Several games saving into one data folder at the same moment, with another reading it: each write has
// a temporary of its own, so a reader only ever finds a whole save (one writer's or another's), and no
// writer's clean-up or failure touches another's file. SHAMBLE_SAVE_RACE_WRITES sets the number of
// saves each writer makes (scripts/race-test runs many).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/app.h"
#include "game/save/save_file.h"
#include "game/save/save_load_game.h"
#include "save_test_util.h"

namespace game {
namespace {

using test::ScratchFolder;

constexpr int kWriters = 3;
// 131,072 weapon ids: a save of 512 KB, so that a write takes long enough for the others to meet it.
constexpr int kListLength = 1 << 17;

// Save `n` of writer `w`: its values tell which writer and which save, and hold together.
SaveSlots raceSave(int w, int n) {
  SaveSlots slots{};
  slots[1] = test::record(w * 100000 + n, w, n);
  slots[1]->weaponList = *IntList::fromFile(std::vector<std::int32_t>(kListLength, w), kListLength, n);
  return slots;
}

// Writes `writes` saves; the exit status is the number of writes that failed (at most 255).
[[noreturn]] void writeSaves(const std::string& dir, int w, int writes) {
  int failed = 0;
  for (int n = 0; n < writes; ++n)
    if (!writeSaveFile(dir, raceSave(w, n), nullptr)) ++failed;
  std::_Exit(std::min(failed, 255));
}

TEST(SaveRace, ConcurrentWritersNeverShowAReaderAnEmptyOrPartialSave) {
  int writes = 60;
  if (const char* env = std::getenv("SHAMBLE_SAVE_RACE_WRITES")) writes = std::max(1, std::atoi(env));
  ScratchFolder dir;
  std::filesystem::path file = saveFilePath(dir.str());
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) writeSaves(dir.str(), w, writes);
    writers.push_back(child);
  }

  // Every save of the test has the same length: a read of any other length is a broken save. Every
  // fourth read is decoded whole too, and must be one writer's save (its list all that writer's id).
  const std::size_t length = encodeSave(raceSave(0, 0)).size();
  int reads = 0, whole = 0, decoded = 0, missing = 0, broken = 0, failedWrites = 0;
  std::string firstProblem;
  auto problem = [&](const std::string& what) {
    ++broken;
    if (firstProblem.empty()) firstProblem = what;
  };
  for (std::size_t running = writers.size(); running > 0;) {
    std::ifstream in(file, std::ios::binary);
    test::Bytes bytes;
    if (in) {  // the open file stays the one renamed in, whatever is renamed over its name meanwhile
      in.seekg(0, std::ios::end);
      bytes.resize(std::size_t(in.tellg()));
      in.seekg(0);
      in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ++reads;
    if (!in) {
      if (whole == 0)
        ++missing;  // before the first write lands
      else
        problem("the save went missing");
    } else if (bytes.size() != length) {
      problem("a save of " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(length));
    } else if (++whole % 4 == 0) {
      ++decoded;
      auto slots = decodeSave(bytes);
      const GameData* g = slots ? (*slots)[1].get() : nullptr;
      bool holds = g && g->kill == g->headshot * 100000 + g->distance &&
                   g->weaponList.Count() == kListLength && g->weaponList.version() == g->distance;
      for (int i = 0; holds && i < kListLength; i += 997) holds = g->weaponList[i] == g->headshot;
      if (!holds) problem(slots ? "a save mixed from two writers' bytes" : slots.error());
    }
    for (pid_t& child : writers) {
      int status = 0;
      if (child > 0 && ::waitpid(child, &status, WNOHANG) == child) {
        ASSERT_TRUE(WIFEXITED(status));
        failedWrites += WEXITSTATUS(status);
        child = 0;
        --running;
      }
    }
  }
  std::printf(
      "save race: %d writers x %d saves of 512 KB; %d reads: %d whole (%d of them decoded), %d before the "
      "first "
      "save, %d empty, short or mixed; %d writes failed\n",
      kWriters, writes, reads, whole, decoded, missing, broken, failedWrites);
  EXPECT_EQ(broken, 0) << firstProblem;
  EXPECT_EQ(failedWrites, 0);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"savedData.gd"}) << "every temporary renamed or removed";
  auto last = loadSaveFile(file);
  ASSERT_TRUE(last);
  EXPECT_EQ((*last)[1]->distance, writes - 1) << "the last save of one of the writers";
}

// Two games on one data folder: the first holds it; the second is told so, plays, and writes nothing (not
// the save, not the settings, not a damaged file set aside), and never touches the first's temporaries.
TEST(SaveRace, ASecondGameOnTheFolderPlaysWithoutSavingAndLeavesTheFirstsFilesAlone) {
  registerSaveTypes();
  ScratchFolder dir;
  std::filesystem::path file = saveFilePath(dir.str());
  auto first = std::make_unique<engine::App>(engine::AppConfig{dir.path()});
  ASSERT_TRUE(first->ownsDataFolder());
  first->settings().setInt("shoot_tutorial", 1);
  GameData::gameData = test::record(5, 1, 100);
  SaveLoadGame::SaveGameData(1);
  test::Bytes saved = test::fileBytes(file), settings = test::fileBytes(dir.path() / "settings.json");
  test::writeBytes(dir.path() / "savedData.gd.tmp-99999-0", {0x00});  // the first game's write in progress

  auto second = std::make_unique<engine::App>(engine::AppConfig{dir.path()});
  EXPECT_FALSE(second->ownsDataFolder());
  ASSERT_EQ(second->logLines().size(), 1u);
  EXPECT_NE(second->logLines()[0].find("another game is running on the data folder"), std::string::npos);
  EXPECT_EQ(second->settings().getInt("shoot_tutorial"), 1) << "the first game's settings are read";
  second->settings().setInt("shoot_tutorial", 7);
  EXPECT_EQ(second->settings().getInt("shoot_tutorial"), 7) << "and kept in memory";
  SaveLoadGame::LoadGameData();
  ASSERT_TRUE(SaveLoadGame::savedDataGames[1]);
  EXPECT_EQ(SaveLoadGame::savedDataGames[1]->kill, 5) << "the first game's save is read";
  GameData::gameData = test::record(77, 7, 700);
  SaveLoadGame::SaveGameData(1);
  EXPECT_NE(second->logLines().back().find("plays without saving"), std::string::npos)
      << second->logLines().back();

  // A save the second game cannot read is the first game's business: left where it is.
  test::writeBytes(file, {0x00, 0x01, 0x02});
  SaveLoadGame::LoadGameData();
  EXPECT_EQ(test::fileBytes(file), (test::Bytes{0x00, 0x01, 0x02}));
  test::writeBytes(file, saved);

  EXPECT_EQ(test::fileBytes(dir.path() / "settings.json"), settings);
  EXPECT_EQ(dir.names(),
            (std::vector<std::string>{".lock", "savedData.gd", "savedData.gd.tmp-99999-0", "settings.json"}));
  second.reset();
  first.reset();

  // With the first game gone, the next one holds the folder again and clears what was left.
  engine::App next(engine::AppConfig{dir.path()});
  EXPECT_TRUE(next.ownsDataFolder());
  EXPECT_TRUE(next.logLines().empty());
  EXPECT_EQ(dir.names(), (std::vector<std::string>{".lock", "savedData.gd", "settings.json"}));
}

}  // namespace
}  // namespace game
