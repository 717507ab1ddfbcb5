// The save slots and their two operations, inside an app with its own data folder.
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "game/save/save_file.h"
#include "game/save/save_load_game.h"
#include "save_test_util.h"

namespace game {
namespace {

// Each test drives the save slots through the same statics the game uses, then checks them in
// memory, in the file, or in both. The fixture builds an app on a scratch folder, which clears
// those statics, so no test sees another's records. A save goes through GameData::gameData, which
// SaveGameData puts into one slot before writing all six, and LoadGameData refills the slots from
// the file. Tests therefore empty or dirty the slots between the two, so that what they find
// afterwards can only have come from disk. The folder is declared before the app, so it outlives
// it.
class SaveLoadGameTest : public ::testing::Test {
 protected:
  SaveLoadGameTest() {
    registerSaveTypes();
    engine::AppConfig config;
    config.dataDir = dir_.path();
    app_ = std::make_unique<engine::App>(config);  // puts the statics back as the program starts them
  }
  std::filesystem::path file() const { return saveFilePath(dir_.str()); }
  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    // A match at position 0 only: a line with the prefix further in is not counted.
    for (const auto& l : app_->logLines())
      if (l.rfind("warning: ", 0) == 0) out.push_back(l);
    return out;
  }
  // Saves `record` as the current record into `index`.
  static void save(std::shared_ptr<GameData> record, int index) {
    // The record stays current after the save, and the slot shares it. A null record is valid and
    // empties the slot.
    GameData::gameData = std::move(record);
    SaveLoadGame::SaveGameData(index);
  }

  test::ScratchFolder dir_;
  std::unique_ptr<engine::App> app_;
};

TEST_F(SaveLoadGameTest, FirstLaunchWithoutAFileReadsNothingAndWritesNothing) {
  EXPECT_EQ(GameData::gameData, nullptr);
  SaveLoadGame::LoadGameData();
  for (const auto& s : SaveLoadGame::savedDataGames) EXPECT_EQ(s, nullptr);
  EXPECT_FALSE(std::filesystem::exists(file()));
  EXPECT_TRUE(app_->logLines().empty());
}

TEST_F(SaveLoadGameTest, TheFirstRunWritesAllSixSlots) {
  // The menu fills the empty slots with fresh records in memory; the run then saves its level and the
  // weapon record.
  for (auto& s : SaveLoadGame::savedDataGames) s = std::make_shared<GameData>();
  save(test::record(12, 3, 400, {}, {1}), 1);
  save(test::record(0, 0, 0, {4}), 0);
  // Without this, the checks below would pass on the records still in memory.
  SaveLoadGame::savedDataGames = {};
  SaveLoadGame::LoadGameData();
  for (int i = 0; i < kSaveSlots; ++i)
    ASSERT_NE(SaveLoadGame::savedDataGames[static_cast<std::size_t>(i)], nullptr) << i;
  EXPECT_EQ(SaveLoadGame::savedDataGames[1]->kill, 12);
  EXPECT_TRUE((*SaveLoadGame::savedDataGames[1]->missionStatus)[1]);
  EXPECT_TRUE(SaveLoadGame::savedDataGames[0]->weaponList.Contains(4));
  EXPECT_EQ(SaveLoadGame::savedDataGames[3]->distance, 0);
}

TEST_F(SaveLoadGameTest, AfterAResetTheFileHoldsSixEmptySlotsAndReadsBackSo) {
  save(test::record(1, 1, 1), 2);
  GameData::gameData = nullptr;  // the reset empties every slot in turn
  for (int i = 0; i < kSaveSlots; ++i) SaveLoadGame::SaveGameData(i);
  // Never saved, so it exists in memory only: loading must overwrite even a filled slot with the
  // file's null.
  SaveLoadGame::savedDataGames[2] = test::record(9, 9, 9);
  SaveLoadGame::LoadGameData();
  for (const auto& s : SaveLoadGame::savedDataGames) EXPECT_EQ(s, nullptr);

  // The next run writes its level and the weapon record; the other four stay empty.
  save(test::record(5, 0, 80), 3);
  save(test::record(0, 0, 0, {2}), 0);
  SaveLoadGame::savedDataGames = {};
  SaveLoadGame::LoadGameData();
  std::vector<bool> filled;
  for (const auto& s : SaveLoadGame::savedDataGames) filled.push_back(s != nullptr);
  EXPECT_EQ(filled, (std::vector<bool>{true, false, false, true, false, false}));
}

TEST_F(SaveLoadGameTest, AnIndexOutsideTheSlotsRewritesTheFileWithTheSlotsUnchanged) {
  auto level = test::record(7, 7, 7);
  save(level, 4);
  // 6 is the first index past the last slot, -1 the one below the first.
  for (int index : {7, -1, 6}) {
    SCOPED_TRACE(index);
    // Removed on each pass, so that finding the file again proves this very call wrote it.
    std::filesystem::remove(file());
    save(test::record(100, 100, 100), index);
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(SaveLoadGame::savedDataGames[4], level);
    // Decoded apart from the statics: kill must be 7 in slot 4, and the current record's 100 must
    // appear in no slot.
    auto slots = loadSaveFile(file());
    ASSERT_TRUE(slots) << slots.error();
    ASSERT_TRUE((*slots)[4]);
    EXPECT_EQ((*slots)[4]->kill, 7);
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u}) EXPECT_EQ((*slots)[i], nullptr);
  }
}

TEST_F(SaveLoadGameTest, RecordsAreSharedNotCopied) {
  auto level = test::record(3, 2, 1);
  save(level, 2);
  EXPECT_EQ(SaveLoadGame::savedDataGames[2], GameData::gameData);
  // Loading replaces the slots; a record taken from the old ones stays alive but is no longer in them.
  auto held = SaveLoadGame::savedDataGames[2];
  SaveLoadGame::LoadGameData();
  // Holding the old record keeps its address in use, so a different pointer does mean a new
  // object.
  EXPECT_NE(SaveLoadGame::savedDataGames[2], held);
  EXPECT_EQ(held->kill, 3);
  EXPECT_EQ(SaveLoadGame::savedDataGames[2]->kill, 3);
}

TEST_F(SaveLoadGameTest, ASameWeaponTwiceKeepsBothInOrder) {
  save(test::record(0, 0, 0, {5, 2, 5}), 0);
  SaveLoadGame::LoadGameData();
  const IntList& l = SaveLoadGame::savedDataGames[0]->weaponList;
  EXPECT_EQ(std::vector<int>(l.begin(), l.end()), (std::vector<int>{5, 2, 5}));
}

TEST_F(SaveLoadGameTest, ADamagedFileIsSetAsideAndTheGameGoesOn) {
  test::writeBytes(file(), {0x00, 0x01, 0x02});
  SaveLoadGame::LoadGameData();
  for (const auto& s : SaveLoadGame::savedDataGames) EXPECT_EQ(s, nullptr);
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_NE(warnings()[0].find(file().string()), std::string::npos);
  EXPECT_NE(warnings()[0].find(".damaged-"), std::string::npos);
  // The damaged file was moved off the save's name, so this save starts a new file there.
  save(test::record(1, 0, 0), 1);
  auto slots = loadSaveFile(file());
  EXPECT_TRUE(slots) << slots.error();
}

TEST_F(SaveLoadGameTest, ReflectionReachesTheStaticsThroughTheirNames) {
  save(test::record(6, 5, 4, {}, {5}), 1);
  const engine::TypeInfo* saveType = engine::TypeRegistry::instance().find("SaveLoadGame");
  const engine::TypeInfo* dataType = engine::TypeRegistry::instance().find("GameData");
  ASSERT_TRUE(saveType && dataType);

  // SaveLoadGame.savedDataGames[1].kill
  const engine::FieldInfo* slotsField = saveType->field("savedDataGames");
  ASSERT_TRUE(slotsField && slotsField->isStatic && slotsField->node);
  // A static field takes no object, hence the null pointer; the index picks the slot.
  engine::Node slot1 = slotsField->node(nullptr, 1);
  ASSERT_TRUE(slot1);
  EXPECT_EQ(slot1.type->field("kill")->get(slot1.ptr), 6);
  EXPECT_FALSE(slotsField->node(nullptr, 0));  // an empty slot reads as none
  EXPECT_TRUE(slotsField->get(nullptr)[0].is_null());

  // GameData.gameData.missionStatus[5]
  engine::Node current = dataType->field("gameData")->node(nullptr, -1);
  // The field holds a single record, not a list, so the index is -1.
  ASSERT_TRUE(current);
  EXPECT_EQ(current.type->field("missionStatus")->get(current.ptr)[5], true);
  EXPECT_EQ(current.type->field("weaponList")->get(current.ptr), engine::Value::array());

  // SaveLoadGame.SaveGameData with args [7]: the file is rewritten, the slots unchanged.
  std::filesystem::remove(file());
  engine::Value result;
  // The operation returns its error as text, empty on success. Index 7 is outside the slots, yet
  // the file is still written.
  EXPECT_EQ(saveType->op("SaveGameData")->call(nullptr, {7}, &result), "");
  EXPECT_TRUE(std::filesystem::exists(file()));

  // Setting status slots from data writes into the record's own slots, which others may share.
  auto shared = current.type->field("missionStatus");
  auto before = GameData::gameData->missionStatus;
  engine::Value slots = engine::Value::array();
  // Only slot 2 is true, so the write must also clear slot 5, which the record was saved with.
  for (int i = 0; i < 10; ++i) slots.push_back(i == 2);
  EXPECT_EQ(shared->set(current.ptr, slots), "");
  // The same pointer as before: the values changed in place, so whoever shares the slots sees them
  // too.
  EXPECT_EQ(GameData::gameData->missionStatus, before);
  EXPECT_TRUE((*before)[2]);
  EXPECT_FALSE((*before)[5]);
}

TEST_F(SaveLoadGameTest, ANewAppStartsFromAFreshGame) {
  save(test::record(1, 1, 1), 1);
  // The old app must go first, because it holds the data folder; a second app beside it would not
  // own the folder.
  app_.reset();
  engine::AppConfig config;
  config.dataDir = dir_.path();
  app_ = std::make_unique<engine::App>(config);
  // The file still holds slot 1, but starting an app does not load it; only LoadGameData does.
  EXPECT_EQ(GameData::gameData, nullptr);
  for (const auto& s : SaveLoadGame::savedDataGames) EXPECT_EQ(s, nullptr);
}

TEST_F(SaveLoadGameTest, SaveWritesAreTraced) {
  std::vector<std::string> events;
  app_->setTraceSink([&](const std::string& e) { events.push_back(e); });
  // Saving an empty slot is still a full write of the file, so it leaves one event like any other.
  save(nullptr, 0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(events[0].find("save written " + file().string()), std::string::npos) << events[0];
}

}  // namespace
}  // namespace game
