// What a crash, a power loss or a save's own growth can do to the save file, and what the game does
// about it at the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/durable_file.h"
#include "engine/core/settings.h"
#include "game/save/save_file.h"
#include "save_test_util.h"

namespace game {
namespace {

using test::fileBytes;
using test::record;
using test::ScratchFolder;
using test::writeBytes;

SaveSlots slotsWithKills(int kill) {
  SaveSlots s{};
  s[1] = record(kill, 2, 300, {1});
  return s;
}

// What interrupted writes leave: this version's temporaries and an earlier version's, beside a save and
// the settings store, and a copy set aside earlier that is the player's to keep.
TEST(SaveDurability, TemporariesLeftByCrashesAreRemovedAtTheNextStartAndNeverReadAsTheSave) {
  ScratchFolder dir;
  std::vector<std::string> warnings;
  auto warn = [&](const std::string& w) { warnings.push_back(w); };
  std::filesystem::path file = saveFilePath(dir.str());
  ASSERT_TRUE(writeSaveFile(dir.str(), slotsWithKills(10), warn));
  writeBytes(dir.path() / "savedData.gd.tmp", encodeSave(slotsWithKills(99)));  // a newer save, never renamed
  writeBytes(dir.path() / "savedData.gd.tmp-4242-7", {0x00, 0x01, 0x00});
  writeBytes(dir.path() / "settings.json", {'{', '"', 'a', '"', ':', '1', '}'});
  writeBytes(dir.path() / "settings.json.tmp-17-0", {'{', '"', 'a', '"', ':', '2'});
  writeBytes(dir.path() / "savedData.gd.damaged-20250101-000000", {0x01});
  {
    engine::App app(engine::AppConfig{dir.path()});
    EXPECT_TRUE(app.ownsDataFolder());
    EXPECT_EQ(app.settings().getInt("a"), 1);
    SaveSlots read{};
    EXPECT_EQ(readSaveFile(dir.str(), read, warn), SaveRead::Loaded);
    ASSERT_TRUE(read[1]);
    EXPECT_EQ(read[1]->kill, 10) << "the save wins; the leftover is never read in its place";
    EXPECT_TRUE(app.logLines().empty()) << app.logLines().front();
  }
  EXPECT_EQ(dir.names(), (std::vector<std::string>{".lock", "savedData.gd",
                                                   "savedData.gd.damaged-20250101-000000", "settings.json"}));

  // A half-written leftover with no save yet: still no save, and nothing left behind or set aside.
  std::filesystem::remove(file);
  writeBytes(dir.path() / "savedData.gd.tmp-4242-8", {0x00, 0x01, 0x00});
  engine::App app(engine::AppConfig{dir.path()});
  SaveSlots none{};
  EXPECT_EQ(readSaveFile(dir.str(), none, warn), SaveRead::Missing);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "savedData.gd.tmp-4242-8"));
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// A write that fails after its temporary is made (here the save's name is taken by a folder) removes its
// own temporary and no other: the one beside it is another writer's, still being written.
TEST(SaveDurability, AFailedWriteRemovesItsOwnTemporaryAndNoOther) {
  ScratchFolder dir;
  std::filesystem::create_directories(dir.path() / "savedData.gd" / "inside");
  writeBytes(dir.path() / "savedData.gd.tmp-99999-0", {0x00, 0x01});
  std::vector<std::string> warnings;
  EXPECT_FALSE(
      writeSaveFile(dir.str(), slotsWithKills(3), [&](const std::string& w) { warnings.push_back(w); }));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("cannot replace"), std::string::npos) << warnings[0];
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"savedData.gd", "savedData.gd.tmp-99999-0"}));
}

TEST(SaveDurability, WriteTemporariesAreToldFromEveryOtherFile) {
  for (const char* name : {"savedData.gd.tmp", "settings.json.tmp-12-0", "Level1.navmesh.tmp-4194304-123456"})
    EXPECT_TRUE(engine::isWriteTemporary(name)) << name;
  for (const char* name :
       {"savedData.gd", ".tmp", "savedData.gd.damaged-20250101-000000", "notes.tmpl", "savedData.gd.tmp-",
        "savedData.gd.tmp-12", "savedData.gd.tmp-12-", "savedData.gd.tmp-a-1", "savedData.gd.tmp.old"})
    EXPECT_FALSE(engine::isWriteTemporary(name)) << name;
}

// A crafted but valid save just under the reader's limit, one reward later: the list's buffer doubles and
// the file would no longer read. The game keeps the previous file instead of writing one it would refuse.
TEST(SaveDurability, TheGameNeverWritesASaveItWouldRefuseToRead) {
  ScratchFolder dir;
  SaveSlots big{};
  big[1] = record(1, 1, 1);
  // Each entry is four bytes in the file; fill the buffer to just under the limit.
  const int entries = int(kMaxSaveBytes / 4) - 4096;
  std::vector<std::int32_t> full(static_cast<std::size_t>(entries));
  for (int i = 0; i < entries; ++i) full[static_cast<std::size_t>(i)] = i % 13;
  auto list = IntList::fromFile(std::move(full), entries, 7);  // full: its buffer is as long as its count
  ASSERT_TRUE(list);
  big[1]->weaponList = *list;
  std::vector<std::uint8_t> bytes = encodeSave(big);
  ASSERT_LE(bytes.size(), kMaxSaveBytes);
  ASSERT_TRUE(writeSaveFile(dir.str(), big, nullptr)) << "a save under the limit is written";
  SaveSlots back{};
  ASSERT_EQ(readSaveFile(dir.str(), back, nullptr), SaveRead::Loaded) << "and reads back";
  ASSERT_EQ(back[1]->weaponList.Count(), entries);

  // One reward more: the full buffer doubles.
  back[1]->weaponList.Add(2);
  ASSERT_GT(encodeSave(back).size(), kMaxSaveBytes);
  std::vector<std::string> warnings;
  EXPECT_FALSE(writeSaveFile(dir.str(), back, [&](const std::string& w) { warnings.push_back(w); }));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("more than a save may hold"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("the previous file is unchanged"), std::string::npos) << warnings[0];
  EXPECT_EQ(fileBytes(saveFilePath(dir.str())), bytes);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"savedData.gd"});
}

}  // namespace
}  // namespace game
