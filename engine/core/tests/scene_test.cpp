/*
 * Drives a world by hand in frames of fixed length and checks what its objects see: delayed calls,
 * scene loads, template copies, finding, and re-parenting. The small components here carry state
 * the tests can read, while Recorder writes lines such as "r.Ping" into the shared list that
 * calls() returns. Tests that count those lines often clear the list first, so that only later
 * frames count. Delays are chosen against the frame length, so each check falls on a known side of
 * the moment a call or load is due.
 */
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "recorder.h"

namespace engine::testing {
namespace {

// Asks for the same delayed call in each update until one has run, so many requests are pending at
// once; runs and ranAt show how many got through and when.
class Pauser : public Component {
  SHAMBLE_COMPONENT(Pauser)
 public:
  bool done = false;
  int runs = 0;
  double ranAt = -1;
  void PauseOnGameOver() {
    ++runs;
    done = true;
    ranAt = world().time().time;
    // Requests from the last five seconds are still queued behind this one, about 300 at 60 frames
    // a second. Setting done stops new ones, but only this line drops those already waiting.
    cancelInvoke("PauseOnGameOver");
  }

 protected:
  // Requested every frame while the state lasts; the first to run ends it.
  void update() override {
    if (!done) invoke("PauseOnGameOver", 5);
  }
};
void Pauser::reflect(TypeBuilder<Pauser>& t) {
  t.op("PauseOnGameOver", &Pauser::PauseOnGameOver);
}

TEST(DelayedCalls, RequestedEveryFrameRunsOnceFiveSecondsAfterTheFirst) {
  AppFixture f;
  auto* p = f.world.createObject("P")->addComponent<Pauser>();
  f.world.step(1.0 / 60);  // start + first request at t = 1/60
  double first = f.world.time().time;
  // 600 frames are ten seconds: the first call falls due about halfway, and the other half gives a
  // left-over request time to show itself.
  f.frames(600, 1.0 / 60);
  EXPECT_EQ(p->runs, 1);
  EXPECT_NEAR(p->ranAt, first + 5, 1e-6);
  EXPECT_EQ(f.world.invokingCount(*p, "PauseOnGameOver"), 0);
}

TEST(DelayedCalls, CancelByNameBeforeRequestingAgainKeepsOnePending) {
  AppFixture f;
  auto* r = f.world.createObject("R")->addComponent<Recorder>();
  // The loop covers 1.0 s and the delay is 1.2 s, so no request falls due inside it. Without the
  // cancel, ten would be pending afterwards.
  for (int i = 0; i < 10; ++i) {
    r->cancelInvoke("Ping");
    r->invoke("Ping", 1.2f);
    f.world.step(0.1);
  }
  EXPECT_EQ(f.world.invokingCount(*r, "Ping"), 1);
  calls().clear();
  // The last request was made one 0.1 s step before the loop ended, so about 1.1 s of its delay is
  // left and twelve steps, 1.2 s, carry past it.
  f.frames(12, 0.1);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "r.Ping"), 1);
}

TEST(DelayedCalls, SeveralOfOneNameRunInOrderAndNotForARemovedComponent) {
  AppFixture f;
  auto* r = f.world.createObject("R")->addComponent<Recorder>();
  auto* gone = f.world.createObject("G")->addComponent<Recorder>();
  // The label is the prefix of a Recorder's lines, which lets the counts below tell the two
  // components apart.
  gone->label = "gone";
  r->invoke("Ping", 0.5f);
  r->invoke("Ping", 0.5f);
  gone->invoke("Ping", 0.1f);
  f.world.destroy(&gone->object());
  // This frame is shorter than both the 0.1 s and the 0.5 s delay, so clearing the list after it
  // cannot hide a Ping.
  f.frames(1, 0.02);
  calls().clear();
  // 30 frames are 0.6 s, past the 0.5 s of the calls that must run and well past the 0.1 s of the
  // one that must not.
  f.frames(30, 0.02);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "r.Ping"), 2);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "gone.Ping"), 0);
}

TEST(DelayedCalls, StandStillAtTimeScaleZero) {
  AppFixture f;
  auto* r = f.world.createObject("R")->addComponent<Recorder>();
  r->invoke("Ping", 0.1f);
  f.world.time().timeScale = 0;
  // These frames add up to 2 s, twenty times the delay, yet at scale 0 no game time passes and the
  // call stays pending.
  f.frames(100, 0.02);
  EXPECT_TRUE(r->isInvoking("Ping"));
}

// Asks for another scene from inside a routine, after a wait. The component belongs to the scene
// being replaced, so its routine ends with it and the line after the last wait is not reached.
class Loader : public Component {
  SHAMBLE_COMPONENT(Loader)
 public:
  std::string target = "B";
  std::shared_ptr<SceneLoad> op;
  void LoadNewScene() { startRoutine(Load()); }

 private:
  Routine Load() {
    co_await WaitSeconds{4};
    op = world().loadSceneAsync(target);
    // A refused request leaves op null, as for a name outside the build list, so that case has to
    // end the wait before isDone is asked.
    co_await WaitUntil{[this] { return !op || op->isDone(); }};
    calls().push_back("never: the scene (and this routine) is gone");
  }
};
void Loader::reflect(TypeBuilder<Loader>& t) {
  t.field("target", &Loader::target).op("LoadNewScene", &Loader::LoadNewScene);
}

// Starts with scene "A" loaded. The build list gives "A" index 0 and "B" index 1, and the builder
// puts one root named after the scene into each, so finding that root tells which scene was built.
struct SceneFixture : AppFixture {
  SceneFixture() {
    world.setBuildList({"A", "B"});
    world.setSceneBuilder([](World& w, const std::string& name, std::string*) {
      w.createObject("root of " + name);
      return true;
    });
    std::string err;
    world.loadSceneNow("A", 0, &err);
  }
};

TEST(Scenes, LoadByNameFourSecondsAfterItIsAsked) {
  SceneFixture f;
  auto* l = f.world.createObject("L")->addComponent<Loader>();
  f.world.step(0.02);
  l->LoadNewScene();
  f.frames(199, 0.02);  // 3.98 s
  EXPECT_EQ(f.world.activeScene().name, "A");
  f.frames(1, 0.02);  // 4 s: the load is asked for
  EXPECT_EQ(f.world.activeScene().name, "A");
  f.frames(1, 0.02);  // and completes at the start of the next frame
  EXPECT_EQ(f.world.activeScene().name, "B");
  EXPECT_EQ(f.world.activeScene().buildIndex, 1);
  EXPECT_NE(f.world.find("root of B"), nullptr);
  EXPECT_EQ(f.world.find("root of A"), nullptr);
  // The frame is 0.02 s long, but the load completes within it and the count starts again from
  // there, so exactly 0 is expected.
  EXPECT_DOUBLE_EQ(f.world.time().timeSinceLevelLoad, 0.0);
  f.frames(5, 0.02);
  // The list may be empty here, and back() needs an element, so emptiness is tested first. rfind
  // with position 0 matches only at the start of the line.
  EXPECT_TRUE(calls().empty() || calls().back().rfind("never", 0) != 0);
}

TEST(Scenes, UnknownNameIsAnErrorAndTheSceneGoesOn) {
  SceneFixture f;
  // The name is checked when the load is asked for: the answer is null at once, and the frames
  // that follow leave "A" active.
  EXPECT_EQ(f.world.loadSceneAsync("Nowhere"), nullptr);
  f.frames(2, 0.02);
  EXPECT_EQ(f.world.activeScene().name, "A");
  ASSERT_FALSE(f.app.logLines().empty());
  EXPECT_NE(f.app.logLines().back().find("\"Nowhere\" is not in the build list"), std::string::npos);
}

TEST(Scenes, ASceneThatCannotBeBuiltLeadsBackToTheOneThatAskedForIt) {
  AppFixture f;
  f.world.setBuildList({"A", "B"});
  f.world.setSceneBuilder([](World& w, const std::string& name, std::string* error) {
    if (name == "B") {
      *error = "no such scene";
      return false;
    }
    w.createObject("root of " + name);
    return true;
  });
  std::string err;
  ASSERT_TRUE(f.world.loadSceneNow("A", 0, &err));
  auto load = f.world.loadSceneAsync("B");
  ASSERT_TRUE(load);
  f.frames(1, 0.02);
  // A failed load counts as done too, so a routine waiting on isDone, as Loader does, is not left
  // waiting.
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(f.world.activeScene().name, "A");
  EXPECT_EQ(f.world.activeScene().buildIndex, 0);
  EXPECT_NE(f.world.find("root of A"), nullptr) << "started afresh";
  ASSERT_FALSE(f.app.logLines().empty());
  EXPECT_NE(f.app.logLines().back().find("\"B\" could not be loaded: no such scene; back to \"A\""),
            std::string::npos)
      << f.app.logLines().back();
}

// Has one reference for each case a copy must handle: part and sibling point inside the template's
// tree, outside points to an object beyond it.
class Holder : public Component {
  SHAMBLE_COMPONENT(Holder)
 public:
  Ref<Transform> part;
  Ref<Recorder> sibling;
  Ref<SceneObject> outside;
  float health = 10;
  int seen = 0;  // private state is not copied
};
// Access::Private is given at registration; in C++ seen is as public as health. This mark, not the
// class's own access, sets the two apart when copying.
void Holder::reflect(TypeBuilder<Holder>& t) {
  t.field("part", &Holder::part)
      .field("sibling", &Holder::sibling)
      .field("outside", &Holder::outside)
      .field("health", &Holder::health)
      .field("seen", &Holder::seen, Access::Private);
}

TEST(Templates, CopyPointsIntoItselfAndCopiesDesignerFieldsOnly) {
  AppFixture f;
  SceneObject* outside = f.world.createObject("Outside");
  // Template trees are built in a world of their own that never runs (inside an open batch).
  World store;
  store.beginBatch();
  SceneObject* built = store.createObject("Crate");
  SceneObject* lid = store.createObject("Lid", &built->transform());
  auto* rec = lid->addComponent<Recorder>();
  rec->label = "lid";
  auto* h = built->addComponent<Holder>();
  h->part = &lid->transform();
  h->sibling = rec;
  h->outside = outside;
  // Both values differ from their defaults, 10 and 0, so the checks can tell a copied field from a
  // fresh one.
  h->health = 42;
  h->seen = 7;
  ObjectTemplate tmpl;
  tmpl.setName("Crate");
  tmpl.root = store.detach(built);
  SceneObject* copy = f.world.instantiate(tmpl);
  auto* ch = copy->getComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(copy->name(), "Crate(Clone)");
  // The reference is turned to the matching place in the new tree: the copy's own first child, not
  // the template's lid.
  EXPECT_EQ(ch->part.get(), copy->transform().child(0));
  EXPECT_EQ(ch->sibling.get(), copy->transform().child(0)->object().getComponent<Recorder>());
  EXPECT_NE(ch->sibling.get(), rec);
  EXPECT_EQ(ch->outside.get(), outside) << "references outside the tree stay";
  EXPECT_FLOAT_EQ(ch->health, 42);
  EXPECT_EQ(ch->seen, 0) << "private state starts fresh";
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "lid.awake"), 1) << "only the copy wakes";
}

TEST(Templates, ATreeTakenOutOfARunningWorldIsNeverCalledAgain) {
  AppFixture f;
  // Serves as the control: its three updates at the end show that the frames did run, so a count
  // of zero for "part" means something.
  f.world.createObject("Street")->addComponent<Recorder>()->label = "street";
  f.world.step(1.0 / 60);
  // A scene built into the running world, then taken out again and dropped (it failed its check).
  f.world.beginBatch();
  SceneObject* built = f.world.createObject("Broken");
  f.world.createObject("Part", &built->transform())->addComponent<Recorder>()->label = "part";
  // detach hands over ownership, and reset destroys the tree while the batch is still open, so
  // endBatch must not reach for the objects created in it.
  f.world.detach(built).reset();
  f.world.endBatch();
  calls().clear();
  f.frames(3, 1.0 / 60);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "part.update"), 0);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "street.update"), 3);
}

TEST(Templates, InstantiatePlacesTheCopyAndBringsItToLife) {
  AppFixture f;
  World store;  // holds the template's tree outside the scene
  store.beginBatch();
  SceneObject* built = store.createObject("Explosion");
  built->addComponent<Recorder>()->label = "boom";
  built->transform().setLocalRotation(Quat::euler(0, 45, 0));
  ObjectTemplate tmpl;
  tmpl.setName("Explosion");
  // Hand the tree to the template (it leaves the store's roots).
  tmpl.root = store.detach(built);
  // Only a position is given, so the template's 45 degrees stay; the next call also gives a
  // rotation, and its 10 degrees replace them.
  SceneObject* a = f.world.instantiate(tmpl, Vec3{1, 2, 3});
  SceneObject* b = f.world.instantiate(tmpl, Vec3{0, 0, 0}, Quat::euler(0, 10, 0));
  EXPECT_EQ(a->name(), "Explosion(Clone)");
  EXPECT_EQ(a->transform().position(), (Vec3{1, 2, 3}));
  EXPECT_NEAR(a->transform().eulerAngles().y, 45, 1e-3) << "the template's own rotation";
  EXPECT_NEAR(b->transform().eulerAngles().y, 10, 1e-3);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "boom.awake"), 2);
  // Both copies carry this name; the one created first comes earlier among the roots and is found.
  EXPECT_EQ(f.world.find("Explosion(Clone)"), a);
}

TEST(Finding, ByTagAndNameActiveOnlyInHierarchyOrder) {
  AppFixture f;
  SceneObject* a = f.world.createObject("A");
  SceneObject* b = f.world.createObject("B", &a->transform());
  SceneObject* c = f.world.createObject("C");
  // The tree is now A > B > D with C as a second root. Depth-first order gives B, D, C, although D
  // was created after C.
  SceneObject* d = f.world.createObject("D", &b->transform());
  b->setTag("Player");
  c->setTag("Player");
  d->setTag("Player");
  EXPECT_EQ(f.world.findWithTag("Player"), b);
  EXPECT_EQ(f.world.findObjectsWithTag("Player"), (std::vector<SceneObject*>{b, d, c}));
  b->setActive(false);
  EXPECT_EQ(f.world.findObjectsWithTag("Player"), (std::vector<SceneObject*>{c})) << "nor what is below it";
  b->setActive(true);
  // B and D keep their own active flags, but an inactive ancestor is enough to hide them, which
  // leaves C.
  a->setActive(false);
  EXPECT_EQ(f.world.findWithTag("Player"), c);
  EXPECT_EQ(f.world.find("B"), nullptr);
  b->addComponent<Recorder>();
  // B is inactive through A, so the default search passes over its Recorder; passing true includes
  // inactive objects.
  EXPECT_EQ(a->getComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(a->getComponentInChildren<Recorder>(true), nullptr);
  EXPECT_EQ(b->getComponentInParent<Recorder>(), b->getComponent<Recorder>());
}

// What finding by tag or name found is kept, and never outlives a change it could see.
TEST(Finding, WhatWasFoundFollowsEveryChangeItCouldSee) {
  AppFixture f;
  SceneObject* a = f.world.createObject("A");
  SceneObject* b = f.world.createObject("B");
  b->setTag("Player");
  // Each question is asked before a change as well as after it, so an answer kept too long would
  // show up as a wrong one.
  EXPECT_EQ(f.world.findWithTag("Player"), b);
  EXPECT_EQ(f.world.find("B"), b);
  a->setTag("Player");  // an earlier object takes the tag
  EXPECT_EQ(f.world.findWithTag("Player"), a);
  a->setActive(false);
  EXPECT_EQ(f.world.findWithTag("Player"), b);
  a->setActive(true);
  a->transform().setParent(&b->transform());  // now below b, so after it
  EXPECT_EQ(f.world.findWithTag("Player"), b);
  b->setName("Renamed");
  EXPECT_EQ(f.world.find("B"), nullptr);
  EXPECT_EQ(f.world.find("Renamed"), b);
  // The last search for "B" found nothing, and that result must give way to a new object just as a
  // found one must.
  SceneObject* c = f.world.createObject("B");
  EXPECT_EQ(f.world.find("B"), c);
  b->setTag("Untagged");
  EXPECT_EQ(f.world.findWithTag("Player"), a);
  f.world.destroy(a);
  f.world.step(1.0 / 60);
  EXPECT_EQ(f.world.findWithTag("Player"), nullptr);
}

TEST(Hierarchy, ReparentingKeepsTheWorldPlacement) {
  AppFixture f;
  SceneObject* p = f.world.createObject("P");
  p->transform().setPosition({10, 0, 0});
  p->transform().setRotation(Quat::euler(0, 90, 0));
  SceneObject* c = f.world.createObject("C");
  c->transform().setPosition({10, 0, 5});
  c->transform().setParent(&p->transform());
  EXPECT_NEAR(c->transform().position().x, 10, 1e-4);
  EXPECT_NEAR(c->transform().position().z, 5, 1e-4);
  // C lies 5 along world z from P. With P turned 90 degrees about y, that direction is P's
  // negative x, hence -5.
  EXPECT_NEAR(c->transform().localPosition().x, -5, 1e-4);
  EXPECT_EQ(p->transform().find("C"), &c->transform());
  c->transform().setParent(nullptr);
  // Had the local values merely been left alone, (-5, 0, 0) would now be the world position and z
  // would read 0.
  EXPECT_NEAR(c->transform().position().z, 5, 1e-4);
  EXPECT_EQ(p->transform().childCount(), 0);
}

}  // namespace
}  // namespace engine::testing
