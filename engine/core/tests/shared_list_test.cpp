// Lists shared by pointer: held by several components, set from data in place, copied per template copy,
// and kept alive by whoever still holds them.
#include <gtest/gtest.h>

#include "engine/core/shared_list.h"
#include "recorder.h"

namespace engine::testing {
namespace {

// Checks a reflected component field that holds a shared pointer to a list of 16-bit counts.
// setCounts writes the field by name and returns the error text, empty on success. The first test
// gives two components one list and writes through one of them. The second copies a template
// twice, then destroys one copy while another component still holds its list.
class Tally : public Component {
  SHAMBLE_COMPONENT(Tally)
 public:
  std::shared_ptr<std::vector<int16_t>> counts = std::make_shared<std::vector<int16_t>>();
};
void Tally::reflect(TypeBuilder<Tally>& t) {
  t.field("counts", &Tally::counts);
}

std::string setCounts(Tally& t, const Value& v) {
  return typeOf<Tally>().field("counts")->set(&t, v);
}

TEST(SharedLists, SetFromDataWritesIntoTheListHeldSoSharersSeeIt) {
  AppFixture f;
  auto* giver = f.world.createObject("Giver")->addComponent<Tally>();
  auto* taker = f.world.createObject("Taker")->addComponent<Tally>();
  taker->counts = giver->counts;
  EXPECT_EQ(setCounts(*giver, Value::array({2, 1})), "");
  EXPECT_EQ(*taker->counts, (std::vector<int16_t>{2, 1}));
  // Taker lowers its first entry from 2 to 1, so giver reads {1, 1} only while both point at one
  // vector.
  --(*taker->counts)[0];
  EXPECT_EQ(typeOf<Tally>().field("counts")->get(giver), Value::array({1, 1})) << "counted down in place";

  // 100000 is beyond the int16_t limit of 32767, and the error gives the index of the refused
  // element.
  EXPECT_EQ(setCounts(*giver, Value::array({1, 100000})), "[1]: short out of range: 100000");
  EXPECT_EQ(setCounts(*giver, Value("three")), "expected an array, got a string");
  EXPECT_EQ(*taker->counts, (std::vector<int16_t>{1, 1})) << "a refused value changes nothing";
  // An empty Value drops giver's pointer instead of emptying the vector.
  EXPECT_EQ(setCounts(*giver, Value()), "");
  EXPECT_EQ(giver->counts, nullptr);
  EXPECT_EQ(typeOf<Tally>().field("counts")->get(giver), Value());
  EXPECT_EQ(setCounts(*giver, Value::array({4})), "") << "a list is made when none is held";
  EXPECT_EQ(*giver->counts, (std::vector<int16_t>{4}));
}

TEST(SharedLists, EachTemplateCopyHasItsOwnAndTheListOutlivesItsGiver) {
  AppFixture f;
  World store;
  store.beginBatch();
  SceneObject* built = store.createObject("Wave");
  *built->addComponent<Tally>()->counts = {3, 2};
  ObjectTemplate tmpl;
  tmpl.setName("Wave");
  // The batch on store is still open here, so the template's components have not been awoken.
  tmpl.root = store.detach(built);
  SceneObject* a = f.world.instantiate(tmpl);
  SceneObject* b = f.world.instantiate(tmpl);
  auto* ta = a->getComponent<Tally>();
  auto* tb = b->getComponent<Tally>();
  EXPECT_NE(ta->counts, tb->counts);
  EXPECT_EQ(*tb->counts, (std::vector<int16_t>{3, 2}));

  auto* keeper = f.world.createObject("Keeper")->addComponent<Tally>();
  keeper->counts = ta->counts;
  f.world.destroy(a);
  // destroy() only marks and queues; this step deletes the object at its end.
  f.world.step(1.0 / 60);
  --(*keeper->counts)[1];
  EXPECT_EQ(*keeper->counts, (std::vector<int16_t>{3, 1})) << "still the keeper's once its giver is gone";
  EXPECT_EQ(keeper->counts.use_count(), 1);
}

}  // namespace
}  // namespace engine::testing
