// What `shamble save show` prints, and save files written from the same JSON.
#include <gtest/gtest.h>

#include "game/save/save_file.h"
#include "game/save/save_show.h"
#include "save_test_util.h"

namespace game {
namespace {

TEST(SaveShow, PrintsThePathAndEverySlot) {
  test::ScratchFolder dir;
  SaveSlots slots;
  slots[0] = test::record(0, 0, 0, {1, 1});
  slots[2] = test::record(3, 2, 1, {}, {1, 5});
  ASSERT_TRUE(writeSaveFile(dir.str(), slots, nullptr));
  auto text = saveShowJson(saveFilePath(dir.str()));
  ASSERT_TRUE(text) << text.error();
  std::string f = "[false,false,false,false,false,false,false,false,false,false]";
  std::string g = "[false,true,false,false,false,true,false,false,false,false]";
  EXPECT_EQ(*text,
            "{\n  \"path\": \"" + saveFilePath(dir.str()).string() +
                "\",\n"
                "  \"slots\": [\n"
                "    {\"distance\":0,\"kill\":0,\"headshot\":0,\"weaponList\":[1,1],\"missionStatus\":" +
                f +
                "},\n"
                "    null,\n"
                "    {\"distance\":1,\"kill\":3,\"headshot\":2,\"weaponList\":[],\"missionStatus\":" +
                g +
                "},\n"
                "    null,\n"
                "    null,\n"
                "    null\n"
                "  ]\n}\n");
  EXPECT_TRUE(nlohmann::json::accept(*text));
}

TEST(SaveShow, RefusesWhatIsNotASaveWithTheReason) {
  test::ScratchFolder dir;
  auto none = saveShowJson(dir.path() / "none.gd");
  EXPECT_FALSE(none);
  EXPECT_EQ(none.error(), "no save file at " + (dir.path() / "none.gd").string());
  test::writeBytes(dir.path() / "bad.gd", {0x00, 0x01});
  auto bad = saveShowJson(dir.path() / "bad.gd");
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.error(), (dir.path() / "bad.gd").string() +
                             ": byte 1: the stream ends inside the stream header (4 bytes needed, 1 left)");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "bad.gd"));  // looking does not move it
}

TEST(SaveJson, SlotsWrittenFromJsonReadBackTheSame) {
  test::ScratchFolder dir;
  auto file = dir.path() / "savedData.gd";
  engine::Value slots = engine::Value::parse(R"([
    {"distance": 0, "kill": 0, "headshot": 0, "weaponList": [3, 3, 8, 1, 2], "missionStatus":
      [false, false, false, false, false, false, false, false, false, false]},
    {"kill": 4},
    null, null, null,
    {"distance": 90, "missionStatus": [false, true, true, false, false, false, false, false, false, true]}
  ])");
  std::string error;
  ASSERT_TRUE(writeSaveSlotsJson(file, slots, &error)) << error;
  auto back = readSaveSlotsJson(file);
  ASSERT_TRUE(back) << back.error();
  engine::Value expected = slots;
  expected[1] = engine::Value::parse(R"({"distance": 0, "kill": 4, "headshot": 0, "weaponList": [],
      "missionStatus": [false, false, false, false, false, false, false, false, false, false]})");
  expected[5]["kill"] = 0;
  expected[5]["headshot"] = 0;
  expected[5]["weaponList"] = engine::Value::array();
  EXPECT_EQ(*back, expected);
  // A list given as JSON grows as if appended one by one.
  auto loaded = loadSaveFile(file);
  ASSERT_TRUE(loaded);
  EXPECT_EQ((*loaded)[0]->weaponList.capacity(), 8);
  EXPECT_EQ((*loaded)[0]->weaponList.version(), 5);
}

TEST(SaveJson, NoFileReadsAsNull) {
  test::ScratchFolder dir;
  auto back = readSaveSlotsJson(dir.path() / "savedData.gd");
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->is_null());
}

TEST(SaveJson, MalformedSlotsAreRefusedWithThePlace) {
  const std::pair<const char*, const char*> cases[] = {
      {R"([null, null])", "the slots are not an array of 6"},
      {R"({"slots": []})", "the slots are not an array of 6"},
      {R"([null, 3, null, null, null, null])", "slot 1 is neither null nor an object"},
      {R"([null, {"kils": 1}, null, null, null, null])", "slot 1 has an unknown member \"kils\""},
      {R"([{"kill": 1.5}, null, null, null, null, null])", "slot 0.kill is not an integer"},
      {R"([{"kill": 4294967296}, null, null, null, null, null])", "slot 0.kill is out of range for an Int32"},
      {R"([{"weaponList": [1, "x"]}, null, null, null, null, null])",
       "slot 0.weaponList[1] is not an integer"},
      {R"([{"missionStatus": [true]}, null, null, null, null, null])",
       "slot 0.missionStatus is not an array of 10 booleans"},
  };
  test::ScratchFolder dir;
  for (auto [json, reason] : cases) {
    SCOPED_TRACE(json);
    std::string error;
    EXPECT_FALSE(writeSaveSlotsJson(dir.path() / "savedData.gd", engine::Value::parse(json), &error));
    EXPECT_EQ(error, reason);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "savedData.gd"));
}

}  // namespace
}  // namespace game
