// The weapon table against the WeaponIds, classes and timings the controls and the HUD rely on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/player/button_handler.h"
#include "game/player/weapon_table.h"

namespace {

using game::weaponRow;

// Walks the weapon table by id and holds it to fixed expectations: which ids fall in each firing
// class, that field names do not collide, the block order, and the step from one weapon to the
// next. The class sets are literal, so changing a weapon's class means editing them too.
TEST(WeaponTable, ClassesByWeaponId) {
  std::set<int> pistols, releaseFired, latched;
  for (int id = 0; id < game::kWeaponCount; ++id) {
    if (game::isPistolClass(id)) pistols.insert(id);
    if (game::isReleaseFired(id)) releaseFired.insert(id);
    if (weaponRow(id).latched()) latched.insert(id);
  }
  EXPECT_EQ(pistols, (std::set<int>{0, 4, 9}));
  EXPECT_EQ(releaseFired, (std::set<int>{2, 6, 7, 11, 12}));
  // The latch belongs to the single-shot and the release-fired weapons.
  EXPECT_EQ(latched, (std::set<int>{0, 2, 6, 7, 9, 11, 12}));
  // Ids off either end must answer false.
  EXPECT_FALSE(game::isPistolClass(13));
  EXPECT_FALSE(game::isReleaseFired(-1));
}

TEST(WeaponTable, EveryFieldNameIsUnique) {
  // A repeated name raises the count but not the set, so the sizes differ. Null names mark absent
  // fields and are skipped.
  std::set<std::string> names;
  int count = 0;
  for (int id = 0; id < game::kWeaponCount; ++id) {
    const game::WeaponFieldNames& n = weaponRow(id).fields;
    for (const char* name :
         {n.damage, n.throughPower, n.flashLight, n.gunParticle[0], n.gunParticle[1], n.gunLine[0],
          n.gunLine[1], n.hasAmunition, n.totalAmunition, n.currentAmunition, n.bulletPack})
      if (name) {
        names.insert(name);
        ++count;
      }
  }
  EXPECT_EQ(names.size(), size_t(count));
}

TEST(WeaponTable, BlockOrderPutsTheAk47BeforeTheSg1) {
  EXPECT_EQ(game::kBlockOrder[2], game::kAK47);
  EXPECT_EQ(game::kBlockOrder[3], game::kSG1);
  // The set drops repeats, so a weapon listed twice leaves it short.
  std::set<int> all(game::kBlockOrder.begin(), game::kBlockOrder.end());
  EXPECT_EQ(all.size(), size_t(game::kWeaponCount));
}

TEST(WeaponCycle, NextWeaponIdWrapsAtTheCycleLength) {
  struct Case {
    int16_t id, total, next;
  };
  // An empty cycle gives 0, and so does an id past the end: 20 of 13 yields 0, where a bare (20 +
  // 1) % 13 would yield 8.
  for (Case c : {Case{0, 3, 1}, Case{1, 3, 2}, Case{2, 3, 0}, Case{0, 1, 0}, Case{0, 0, 0}, Case{12, 13, 0},
                 Case{11, 13, 12}, Case{20, 13, 0}})
    EXPECT_EQ(game::nextWeaponId(c.id, c.total), c.next) << c.id << " of " << c.total;
}

}  // namespace
