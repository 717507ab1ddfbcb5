/*
 * Checks that a Ref reads as null once its target is removed, whether through a parent, alone or
 * after a delay. Each test takes handles, asks the world to destroy something, and steps before
 * looking again. The step matters because destroy alone leaves the handles valid.
 */
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "recorder.h"

namespace engine::testing {
namespace {

TEST(Handles, RemovedObjectsAndComponentsReadAsNone) {
  AppFixture f;
  SceneObject* o = f.world.createObject("A");
  SceneObject* child = f.world.createObject("B", &o->transform());
  Ref<SceneObject> obj = o;
  Ref<Recorder> comp = child->addComponent<Recorder>();
  Ref<Transform> tr = &child->transform();
  // Only the parent is destroyed; the child, its Recorder and its Transform must go with it.
  f.world.destroy(o);
  EXPECT_TRUE(obj && comp && tr) << "removal waits for the end of the frame";
  f.world.step(0.02);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(tr);
  EXPECT_EQ(comp.get(), nullptr);
}

TEST(Handles, ARecycledSlotDoesNotReviveAnOldHandle) {
  AppFixture f;
  Ref<SceneObject> old = f.world.createObject("A");
  ObjectId oldId = old.id();
  f.world.destroy(old.get());
  f.world.step(0.02);
  SceneObject* fresh = f.world.createObject("B");
  // Slot reuse is likely here; the generation tells the two apart.
  EXPECT_FALSE(old);
  EXPECT_NE(fresh->id(), oldId);
}

TEST(Handles, RemovingOneComponentKeepsTheObject) {
  AppFixture f;
  SceneObject* o = f.world.createObject("A");
  Ref<Recorder> r = o->addComponent<Recorder>();
  f.world.destroy(r.get());
  f.world.step(0.02);
  EXPECT_FALSE(r);
  EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
  // The one component left is the object's Transform.
  EXPECT_EQ(o->components().size(), 1u);
}

TEST(Handles, DelayedRemovalInGameTime) {
  AppFixture f;
  Ref<SceneObject> o = f.world.createObject("A");
  f.world.destroy(o.get(), 5.0);
  f.frames(299, 1.0 / 60);  // 4.983 s
  EXPECT_TRUE(o);
  f.world.time().timeScale = 0;
  f.frames(600, 1.0 / 60);
  EXPECT_TRUE(o) << "a paused game removes nothing on a timer";
  f.world.time().timeScale = 1;
  // This frame brings game time to 300/60 = 5 s, which shows that the 600 paused frames counted
  // for nothing.
  f.frames(1, 1.0 / 60);
  EXPECT_FALSE(o);
}

}  // namespace
}  // namespace engine::testing
