// A game killed while it saves: a child process writes the save in a loop and is killed (SIGKILL) at a
// random moment, again and again. After each kill the save must be whole, the old one or a newer one and
// never an older one, and the next start must find it so: the folder free again, nothing set aside, and no
// temporary left once the start has cleared what the killed write left.
// SHAMBLE_SAVE_CRASH_RUNS sets the number of kills (scripts/crash-test runs many).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <random>

#include "engine/core/durable_file.h"
#include "game/save/save_file.h"
#include "save_test_util.h"

namespace game {
namespace {

using test::ScratchFolder;

// Holds the folder as a running game does, then writes saves with kill counts from `first` upwards,
// forever.
[[noreturn]] void saveForever(const std::string& dir, int first) {
  engine::FolderLock lock;
  if (lock.tryHold(dir) != engine::FolderLock::State::Held) std::_Exit(3);
  for (int n = first;; ++n) {
    SaveSlots slots{};
    slots[0] = test::record(0, 0, 0, {1, 2});
    // A record that grows with every save, so that old and new files differ in length too.
    std::vector<int> weapons(std::size_t(n % 200), 3);
    slots[1] = test::record(n, n / 2, n * 3, weapons, {n % 10});
    writeSaveFile(dir, slots, nullptr);
  }
}

TEST(SaveCrash, AKilledSaveLeavesTheOldFileOrTheNewOneAndTheNextStartIsClean) {
  int runs = 40;
  if (const char* env = std::getenv("SHAMBLE_SAVE_CRASH_RUNS")) runs = std::max(1, std::atoi(env));
  ScratchFolder dir;
  std::mt19937 rng(20261225);
  int lastKill = -1, saved = 0, none = 0, leftovers = 0;
  for (int run = 0; run < runs; ++run) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) saveForever(dir.str(), lastKill + 1);
    // Anywhere from before the first write to a few dozen writes in.
    ::usleep(useconds_t(std::uniform_int_distribution<int>(0, 20000)(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    for (const std::string& name : dir.names())
      if (engine::isWriteTemporary(name)) ++leftovers;
    // The next start: the killed game's hold is gone, and the new holder clears what it left.
    engine::FolderLock lock;
    ASSERT_EQ(lock.tryHold(dir.path()), engine::FolderLock::State::Held) << "run " << run;
    engine::removeStaleTemporaries(dir.path());
    SaveSlots slots{};
    std::vector<std::string> warnings;
    SaveRead read = readSaveFile(dir.str(), slots, [&](const std::string& w) { warnings.push_back(w); });
    ASSERT_TRUE(warnings.empty()) << "run " << run << ": " << warnings.front();
    ASSERT_NE(read, SaveRead::SetAside) << "run " << run;
    ASSERT_NE(read, SaveRead::Unreadable) << "run " << run;
    if (read == SaveRead::Missing) {
      ASSERT_EQ(lastKill, -1) << "run " << run << ": a save once written went missing";
      ++none;
    } else {
      ASSERT_TRUE(slots[1]);
      ASSERT_GE(slots[1]->kill, lastKill) << "run " << run << ": an older save came back";
      lastKill = slots[1]->kill;
      ++saved;
    }
    std::vector<std::string> expected{engine::FolderLock::kLockFileName};
    if (read != SaveRead::Missing) expected.push_back("savedData.gd");
    EXPECT_EQ(dir.names(), expected) << "run " << run << ": something left beside the save";
  }
  std::printf(
      "save crash: %d kills: %d found a whole save (%d saves committed in all), %d came before the first "
      "one; %d left a temporary, removed at the next start\n",
      runs, saved, lastKill + 1, none, leftovers);
}

}  // namespace
}  // namespace game
