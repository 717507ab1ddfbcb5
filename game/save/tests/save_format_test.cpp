// The save file's graph: exact bytes as the platform's serializer writes them, every field back as it
// went in, sharing kept, and other valid layouts of the same graph read alike.
#include <gtest/gtest.h>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/record_writer.h"
#include "engine/nrbf/writer.h"
#include "game/save/save_format.h"
#include "save_test_util.h"

namespace game {
namespace {

using test::Bytes;
namespace nrbf = engine::nrbf;

Bytes hex(const char* text) {
  Bytes out;
  int hi = -1;
  for (const char* c = text; *c; ++c) {
    int v = (*c >= '0' && *c <= '9') ? *c - '0' : (*c >= 'a' && *c <= 'f') ? *c - 'a' + 10 : -1;
    if (v < 0) continue;
    if (hi < 0) {
      hi = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(hi * 16 + v));
      hi = -1;
    }
  }
  return out;
}
// A string as the format writes it: its length (one byte here, all are short) then its bytes.
Bytes lps(const std::string& s) {
  Bytes out{static_cast<std::uint8_t>(s.size())};
  out.insert(out.end(), s.begin(), s.end());
  return out;
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const std::string kList =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

TEST(SaveFormat, WritesTheBytesThePlatformsSerializerWrites) {
  // Slot 0 the weapon record with weapon 1 unlocked twice, slot 2 a level's record, slot 5 a fresh one.
  SaveSlots slots;
  slots[0] = test::record(0, 0, 0, {1, 1});
  slots[2] = test::record(3, 2, 1, {}, {1});
  slots[5] = std::make_shared<GameData>();

  Bytes expected = cat({
      // SerializedStreamHeader: root object 1, no header object (-1), format version 1.0.
      hex("00 01000000 ffffffff 01000000 00000000"),
      // BinaryLibrary 2: the game's library, which the root array's class needs first.
      hex("0c 02000000"),
      lps(kSaveLibrary),
      // BinaryArray 1: single-dimensional (0), rank 1, 6 elements of class (4) GameData of library 2.
      hex("07 01000000 00 01000000 06000000 04"),
      lps("GameData"),
      hex("02000000"),
      //   slot 0 -> object 3, slot 1 null, slot 2 -> object 4, slots 3 and 4 a run of two nulls,
      //   slot 5 -> object 5.
      hex("09 03000000  0a  09 04000000  0d 02  09 05000000"),
      // ClassWithMembersAndTypes 3: GameData, 5 members, named in field order...
      hex("05 03000000"),
      lps("GameData"),
      hex("05000000"),
      lps("distance"),
      lps("kill"),
      lps("headshot"),
      lps("weaponList"),
      lps("missionStatus"),
      //   ...typed primitive, primitive, primitive, system class, primitive array; Int32 x3, the list's
      //   class name, Boolean; library 2.
      hex("00 00 00 03 07  08 08 08"),
      lps(kList),
      hex("01  02000000"),
      //   values: distance 0, kill 0, headshot 0, weaponList -> 6, missionStatus -> 7.
      hex("00000000 00000000 00000000  09 06000000  09 07000000"),
      // ClassWithId 4 reusing object 3's metadata: distance 1, kill 3, headshot 2, list 8, slots 9.
      hex("01 04000000 03000000  01000000 03000000 02000000  09 08000000  09 09000000"),
      // ClassWithId 5: the fresh record, list 10, slots 11.
      hex("01 05000000 03000000  00000000 00000000 00000000  09 0a000000  09 0b000000"),
      // SystemClassWithMembersAndTypes 6: the list, its members _items (Int32 array), _size, _version.
      hex("04 06000000"),
      lps(kList),
      hex("03000000"),
      lps("_items"),
      lps("_size"),
      lps("_version"),
      hex("07 00 00  08 08 08"),
      //   values: buffer -> 12, count 2, change counter 2.
      hex("09 0c000000  02000000  02000000"),
      // ArraySinglePrimitive 7: 10 Booleans, all false.
      hex("0f 07000000 0a000000 01  00 00 00 00 00 00 00 00 00 00"),
      // ClassWithId 8: the level's empty list, whose buffer is the empty array 13, count 0, counter 0.
      hex("01 08000000 06000000  09 0d000000  00000000  00000000"),
      // ArraySinglePrimitive 9: the level's slots, slot 1 set.
      hex("0f 09000000 0a000000 01  00 01 00 00 00 00 00 00 00 00"),
      // ClassWithId 10: the fresh record's list shares that same empty array 13 (the platform's lists
      // share one), asked for straight after its last use, so no id is burnt.
      hex("01 0a000000 06000000  09 0d000000  00000000  00000000"),
      // ArraySinglePrimitive 11: the fresh record's slots.
      hex("0f 0b000000 0a000000 01  00 00 00 00 00 00 00 00 00 00"),
      // ArraySinglePrimitive 12: the weapon list's buffer, its capacity 4 long: 1, 1, 0, 0.
      hex("0f 0c000000 04000000 08  01000000 01000000 00000000 00000000"),
      // ArraySinglePrimitive 13: the empty Int32 array. Then MessageEnd.
      hex("0f 0d000000 00000000 08"),
      hex("0b"),
  });
  EXPECT_EQ(encodeSave(slots), expected);
}

TEST(SaveFormat, EveryFieldComesBack) {
  SaveSlots slots;
  slots[0] = test::record(0, 0, 0, {12, 1, 12, 5, 5});  // a grown list, duplicates in order
  slots[1] = test::record(2147483647, -1, 123456, {}, {1, 2, 3, 4, 5});
  slots[4] = test::record(17, 4, 3000, {}, {9});
  auto back = decodeSave(encodeSave(slots));
  ASSERT_TRUE(back) << back.error();
  test::expectSameSlots(slots, *back);
  EXPECT_EQ(std::vector<int>((*back)[0]->weaponList.begin(), (*back)[0]->weaponList.end()),
            (std::vector<int>{12, 1, 12, 5, 5}));
  EXPECT_EQ((*back)[0]->weaponList.capacity(), 8);
  EXPECT_EQ((*back)[0]->weaponList.version(), 5);
}

TEST(SaveFormat, SixEmptySlotsReadBackAsSixEmptySlots) {
  auto back = decodeSave(encodeSave(SaveSlots{}));
  ASSERT_TRUE(back) << back.error();
  for (const auto& s : *back) EXPECT_EQ(s, nullptr);
}

TEST(SaveFormat, SharingSurvivesTheFile) {
  SaveSlots slots;
  auto level = test::record(1, 1, 1);
  auto run = test::record(2, 2, 2);
  run->missionStatus = level->missionStatus;  // a run record on its level's slots
  slots[1] = level;
  slots[3] = level;
  slots[2] = run;
  auto back = decodeSave(encodeSave(slots));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ((*back)[1], (*back)[3]);
  EXPECT_EQ((*back)[1]->missionStatus, (*back)[2]->missionStatus);
  EXPECT_NE((*back)[1], (*back)[2]);
}

// The same slots laid out as other serializers (or other settings) may lay them out.
TEST(SaveFormat, OtherLayoutsOfTheSameGraphRead) {
  SaveSlots slots;
  slots[0] = test::record(0, 0, 0, {3, 3, 4});
  slots[1] = test::record(5, 6, 7, {}, {2});
  slots[2] = slots[1];
  auto doc = nrbf::read(encodeSave(slots));
  ASSERT_TRUE(doc);
  for (int variant = 0; variant < 8; ++variant) {
    SCOPED_TRACE(variant);
    nrbf::WriteOptions o;
    o.memberTypes = variant & 1;
    o.reuseMetadata = variant & 2;
    o.nullRuns = variant & 4;
    auto bytes = nrbf::write(doc.value(), o);
    ASSERT_TRUE(bytes);
    auto back = decodeSave(bytes.value());
    ASSERT_TRUE(back) << back.error();
    test::expectSameSlots(slots, *back);
    EXPECT_EQ((*back)[1], (*back)[2]);
  }
}

// Written by hand: records inline in the root array, members in another order, an older core library
// in the list's name, a buffer longer than the list, another library name for the game.
TEST(SaveFormat, HandLaidOutFileReads) {
  const char* lib = "SomeOtherBuild, Version=2.3.0.0, Culture=neutral, PublicKeyToken=null";
  const std::string oldList = "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=2.0.0.0]]";
  nrbf::ClassMetadata game{
      "GameData", lib, {"missionStatus", "weaponList", "headshot", "kill", "distance"}, false, {}};
  nrbf::ClassMetadata list{oldList, {}, {"_version", "_size", "_items"}, false, {}};
  nrbf::RecordWriter w;
  w.header(1);
  w.library(7, lib);
  w.binaryArray(1, nrbf::BinaryArrayType::Single, std::vector<std::int32_t>{6}, {},
                nrbf::MemberType::ofClass("GameData", lib));
  w.null();
  w.classRecord(20, game, false);  // inline, no member types
  {
    w.reference(30);
    w.classRecord(21, list, false);
    w.i32(9);  // bare: the class is named without member types
    w.i32(3);
    w.arraySinglePrimitive(22, nrbf::PrimitiveType::Int32,
                           std::vector<nrbf::Primitive>{nrbf::Primitive::int32(4), nrbf::Primitive::int32(8),
                                                        nrbf::Primitive::int32(4), nrbf::Primitive::int32(-6),
                                                        nrbf::Primitive::int32(0)});
    w.i32(11);  // headshot
    w.i32(22);  // kill
    w.i32(33);  // distance
  }
  for (int i = 0; i < 4; ++i) w.null();
  std::vector<nrbf::Primitive> bools(10, nrbf::Primitive::boolean(false));
  bools[4] = nrbf::Primitive::boolean(true);
  w.arraySinglePrimitive(30, nrbf::PrimitiveType::Boolean, bools);
  w.messageEnd();
  auto back = decodeSave(w.bytes());
  ASSERT_TRUE(back) << back.error();
  const auto& g = (*back)[1];
  ASSERT_TRUE(g);
  EXPECT_EQ(g->distance, 33);
  EXPECT_EQ(g->kill, 22);
  EXPECT_EQ(g->headshot, 11);
  EXPECT_EQ(std::vector<int>(g->weaponList.begin(), g->weaponList.end()), (std::vector<int>{4, 8, 4}));
  EXPECT_EQ(g->weaponList.capacity(), 5);
  EXPECT_EQ(g->weaponList.version(), 9);
  EXPECT_EQ(g->weaponList.buffer()[3], -6);  // kept, though past the count
  EXPECT_TRUE((*g->missionStatus)[4]);
  for (std::size_t i : {0u, 2u, 3u, 4u, 5u}) EXPECT_EQ((*back)[i], nullptr);

  // Written again, it takes the game's own layout and library, and reads the same.
  auto again = decodeSave(encodeSave(*back));
  ASSERT_TRUE(again) << again.error();
  test::expectSameSlots(*back, *again);
}

}  // namespace
}  // namespace game
