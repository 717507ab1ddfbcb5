// The progress record and its weapon list, which must grow as the platform's list does because the
// save file records the list's buffer and change counter.
#include <gtest/gtest.h>

#include "game/save/game_data.h"

namespace game {
namespace {

TEST(GameData, FreshRecordIsZerosAnEmptyListAndTenClearSlots) {
  GameData g;
  EXPECT_EQ(g.distance, 0);
  EXPECT_EQ(g.kill, 0);
  EXPECT_EQ(g.headshot, 0);
  EXPECT_EQ(g.weaponList.Count(), 0);
  EXPECT_EQ(g.weaponList.capacity(), 0);
  ASSERT_TRUE(g.missionStatus);
  EXPECT_EQ(*g.missionStatus, StatusSlots{});
}

// Three different values, so that a swap of two arguments shows.
TEST(GameData, ValueConstructorTakesKillHeadshotDistanceInThatOrder) {
  GameData g(3, 2, 1);
  EXPECT_EQ(g.kill, 3);
  EXPECT_EQ(g.headshot, 2);
  EXPECT_EQ(g.distance, 1);
  EXPECT_EQ(*g.missionStatus, StatusSlots{});
}

// The slots sit behind a pointer, so a default shared between records would carry a change in one
// into the other.
TEST(GameData, FreshRecordsDoNotShareTheirSlots) {
  GameData a, b;
  (*a.missionStatus)[3] = true;
  EXPECT_FALSE((*b.missionStatus)[3]);
}

// The capacity is 4 after the first Add and doubles when a full buffer gets another entry: the
// fifth makes it 8, the ninth 16. The version rises by one per Add, whether or not the buffer
// grows.
TEST(IntList, GrowsFromZeroToFourThenDoublesAndCountsEveryAdd) {
  IntList l;
  std::vector<std::pair<int, int>> capacityAndVersion;
  for (int i = 0; i < 9; ++i) {
    l.Add(i % 3);
    capacityAndVersion.emplace_back(l.capacity(), l.version());
  }
  EXPECT_EQ(capacityAndVersion,
            (std::vector<std::pair<int, int>>{
                {4, 1}, {4, 2}, {4, 3}, {4, 4}, {8, 5}, {8, 6}, {8, 7}, {8, 8}, {16, 9}}));
  EXPECT_EQ(l.Count(), 9);
  EXPECT_EQ(l.buffer().size(), 16u);
  EXPECT_EQ(l.buffer()[9], 0);  // the unused tail of the buffer
}

TEST(IntList, KeepsDuplicatesInOrder) {
  IntList l;
  for (int id : {7, 3, 7}) l.Add(id);
  EXPECT_EQ(std::vector<int>(l.begin(), l.end()), (std::vector<int>{7, 3, 7}));
  EXPECT_TRUE(l.Contains(3));
  EXPECT_FALSE(l.Contains(4));
  EXPECT_EQ(l[2], 7);
}

// The arguments are buffer, count and version. The 9 lies past the count of 3, so it stays in the
// buffer but is not listed, and the next Add overwrites it. Two Adds take the version from 3 to 5.
TEST(IntList, FromFileKeepsTheBufferAndRefusesACountPastIt) {
  auto l = IntList::fromFile({5, 0, 7, 9}, 3, 3);
  ASSERT_TRUE(l);
  EXPECT_EQ(std::vector<int>(l->begin(), l->end()), (std::vector<int>{5, 0, 7}));
  EXPECT_EQ(l->buffer(), (std::vector<std::int32_t>{5, 0, 7, 9}));
  l->Add(1);  // fills the recorded buffer
  EXPECT_EQ(l->capacity(), 4);
  l->Add(2);  // then doubles it
  EXPECT_EQ(l->capacity(), 8);
  EXPECT_EQ(l->version(), 5);
  EXPECT_EQ(std::vector<int>(l->begin(), l->end()), (std::vector<int>{5, 0, 7, 1, 2}));
  // A count one past the buffer, then a negative one.
  EXPECT_FALSE(IntList::fromFile({1}, 2, 0));
  EXPECT_FALSE(IntList::fromFile({1}, -1, 0));
}

// Adding one to INT32_MAX overflows a signed int, which C++ leaves undefined, so the counter has
// to wrap by other means.
TEST(IntList, ChangeCounterWrapsAsA32BitInt) {
  auto l = IntList::fromFile({0}, 0, INT32_MAX);
  ASSERT_TRUE(l);
  l->Add(1);
  EXPECT_EQ(l->version(), INT32_MIN);
}

}  // namespace
}  // namespace game
