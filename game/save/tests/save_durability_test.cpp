// What a crash, a power loss or a save's own growth can do to the save file, and what the game does
// about it at the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(SaveDurability, ATemporaryLeftByACrashIsRemovedAtTheNextStartAndNeverReadAsTheSave) {
  ScratchFolder dir;
  std::vector<std::string> warnings;
  auto warn = [&](const std::string& w) { warnings.push_back(w); };
  std::filesystem::path tmp = engine::temporaryPathFor(saveFilePath(dir.str()));
  ASSERT_EQ(tmp.filename(), "savedData.gd.tmp");

  // A whole save beside a newer one that was never renamed into place: the save wins, the leftover goes.
  ASSERT_TRUE(writeSaveFile(dir.str(), slotsWithKills(10), warn));
  writeBytes(tmp, encodeSave(slotsWithKills(99)));
  SaveSlots read{};
  EXPECT_EQ(readSaveFile(dir.str(), read, warn), SaveRead::Loaded);
  ASSERT_TRUE(read[1]);
  EXPECT_EQ(read[1]->kill, 10);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"savedData.gd"});

  // A half-written leftover with no save yet: still no save, and nothing left behind or set aside.
  std::filesystem::remove(saveFilePath(dir.str()));
  writeBytes(tmp, {0x00, 0x01, 0x00});
  SaveSlots none{};
  EXPECT_EQ(readSaveFile(dir.str(), none, warn), SaveRead::Missing);
  EXPECT_TRUE(dir.names().empty());
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST(SaveDurability, ALeftoverTemporaryIsReusedByTheNextWrite) {
  ScratchFolder dir;
  std::filesystem::path file = saveFilePath(dir.str());
  writeBytes(engine::temporaryPathFor(file), test::Bytes(100000, 0xAB));  // longer than any save
  ASSERT_TRUE(writeSaveFile(dir.str(), slotsWithKills(3), nullptr));
  EXPECT_EQ(fileBytes(file), encodeSave(slotsWithKills(3)));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"savedData.gd"});
}

TEST(SaveDurability, TheSettingsStoreDropsItsLeftoverTemporaryToo) {
  ScratchFolder dir;
  std::filesystem::path file = dir.path() / "settings.json";
  writeBytes(file, {'{', '"', 'a', '"', ':', '1', '}'});
  writeBytes(engine::temporaryPathFor(file), {'{', '"', 'a', '"', ':', '2'});
  engine::Settings settings;
  settings.open(file, [](const std::string& w) { ADD_FAILURE() << w; });
  EXPECT_EQ(settings.getInt("a"), 1);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"settings.json"});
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
