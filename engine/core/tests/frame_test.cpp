/*
 * Steps a world frame by frame and checks which callbacks components get, in what order, and how
 * game time follows frame length and time scale. The callback tests put a Recorder on an object
 * and compare the shared log, clearing it between stages so that each comparison covers one stage.
 * Fixed steps and stored deadlines are counted by two small components defined here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/reflect.h"
#include "recorder.h"

namespace engine::testing {
namespace {

TEST(Frame, NewObjectLifeAndPhaseOrder) {
  AppFixture f;
  SceneObject* o = f.world.createObject("A");
  o->addComponent<Recorder>();
  // With no batch open, awake and onEnable run inside addComponent; start waits for the next step.
  EXPECT_EQ(calls(), (std::vector<std::string>{"r.awake", "r.onEnable"}));
  calls().clear();
  f.world.step(0.02);
  // A 0.02 s frame holds exactly one fixed step, so fixedUpdate appears once, between start and
  // update.
  EXPECT_EQ(calls(), (std::vector<std::string>{"r.start", "r.fixedUpdate", "r.update", "r.lateUpdate"}));
  calls().clear();
  f.world.destroy(o);
  f.world.step(0.02);
  EXPECT_EQ(calls(), (std::vector<std::string>{"r.onDisable", "r.onDestroy"}))
      << "once its removal is asked for, an object gets only its removal calls";
  calls().clear();
  f.world.step(0.02);
  EXPECT_TRUE(calls().empty());
}

TEST(Frame, RemovalCallsAtTheEndOfTheFrame) {
  AppFixture f;
  SceneObject* o = f.world.createObject("A");
  o->addComponent<Recorder>();
  f.world.step(0.02);
  calls().clear();
  f.world.destroy(o);
  EXPECT_TRUE(calls().empty());
  f.world.step(0.02);
  EXPECT_EQ(calls(), (std::vector<std::string>{"r.onDisable", "r.onDestroy"}));
}

TEST(Frame, DisabledAndInactiveGetNoCalls) {
  AppFixture f;
  SceneObject* a = f.world.createObject("A");
  auto* ra = a->addComponent<Recorder>();
  ra->label = "a";
  SceneObject* b = f.world.createObject("B");
  auto* rb = b->addComponent<Recorder>();
  rb->label = "b";
  f.world.step(0.02);
  calls().clear();
  ra->setEnabled(false);
  b->setActive(false);
  // Both changes send onDisable at once, without waiting for a step.
  EXPECT_EQ(calls(), (std::vector<std::string>{"a.onDisable", "b.onDisable"}));
  calls().clear();
  f.world.step(0.02);
  EXPECT_TRUE(calls().empty());
  b->setActive(true);
  EXPECT_EQ(calls(), (std::vector<std::string>{"b.onEnable"}));
}

TEST(Frame, ComponentsOnInactiveObjectsWakeWhenActivated) {
  AppFixture f;
  f.world.beginBatch();
  SceneObject* parent = f.world.createObject("P");
  parent->setActive(false);
  SceneObject* child = f.world.createObject("C", &parent->transform());
  child->addComponent<Recorder>();
  f.world.endBatch();
  f.world.step(0.02);
  // The child's own flag is on, but its parent is inactive, so even awake is withheld.
  EXPECT_TRUE(calls().empty());
  parent->setActive(true);
  EXPECT_EQ(calls(), (std::vector<std::string>{"r.awake", "r.onEnable"}));
  calls().clear();
  f.world.step(0.02);
  EXPECT_EQ(calls().front(), "r.start");
}

// Counts fixedUpdate calls, so a test can read how many physics steps a run of frames produced.
class StepCounter : public Component {
  SHAMBLE_COMPONENT(StepCounter)
 public:
  int steps = 0;

 protected:
  void fixedUpdate() override { ++steps; }
};
void StepCounter::reflect(TypeBuilder<StepCounter>&) {}

TEST(Frame, PhysicsStepsPerFrameFollowScaledTime) {
  struct Case {
    double frame, scale;
    int frames, steps;
  };
  // Expected steps are scaled time divided by a 0.02 s step: 10 frames of 0.05 s make 0.5 s, so 25
  // steps. The last case is one 1 s frame, of which only 1/3 s counts as game time: 0.3333 / 0.02
  // = 16.67, so 16 whole steps.
  for (Case c : {Case{0.02, 1, 10, 10}, Case{1.0 / 60, 1, 60, 50}, Case{0.05, 1, 10, 25},
                 Case{0.02, 0, 10, 0}, Case{0.02, 0.5, 10, 5}, Case{1.0, 1, 1, 16}}) {
    AppFixture f;
    auto* counter = f.world.createObject("S")->addComponent<StepCounter>();
    f.world.time().timeScale = c.scale;
    f.frames(c.frames, c.frame);
    EXPECT_EQ(counter->steps, c.steps) << "frame " << c.frame << " scale " << c.scale;
  }
}

TEST(Frame, LongFramesAreCappedInGameTimeOnly) {
  AppFixture f;
  f.world.step(2.0);
  // Of the 2 s frame, game time takes 1/3 s, while unscaledTime takes all of it.
  EXPECT_NEAR(f.world.time().time, 1.0 / 3.0, 1e-9);
  EXPECT_NEAR(f.world.time().unscaledTime, 2.0, 1e-9);
}

// The pattern thinking components use: act when game time passes a stored deadline, strictly.
class Gate : public Component {
  SHAMBLE_COMPONENT(Gate)
 public:
  float updateRate = 0;
  int ticks = 0;

 protected:
  void update() override {
    float now = float(world().time().time);
    // Once the gate has fired, the deadline lies 0.2 s ahead of now. At time scale 0 now stands
    // still, so the deadline is never passed.
    if (now > updateRate) {
      updateRate = now + 0.2f;
      ++ticks;
    }
  }
};
void Gate::reflect(TypeBuilder<Gate>&) {}

TEST(Frame, TickGateRunsAtMostFiveTimesASecondAndNeverWhenPaused) {
  for (double frame : {1.0 / 60, 1.0 / 30, 0.02, 0.01}) {
    AppFixture f;
    auto* gate = f.world.createObject("G")->addComponent<Gate>();
    f.world.step(frame);  // start
    // The initial deadline is 0, so the first frame may already tick; it is kept out of the count.
    int before = gate->ticks;
    f.frames(int(std::lround(1.0 / frame)), frame);
    int perSecond = gate->ticks - before;
    // Ticks fall only on frames, so the gap is 0.2 s rounded up to a whole frame. At 1/30 s that
    // is 6 or 7 frames, and 30 frames then give 5 or 4 ticks.
    EXPECT_LE(perSecond, 5) << frame;
    EXPECT_GE(perSecond, 4) << frame;
    f.world.time().timeScale = 0;
    int paused = gate->ticks;
    f.frames(120, frame);
    EXPECT_EQ(gate->ticks, paused) << "no ticks at time scale 0";
  }
}

}  // namespace
}  // namespace engine::testing
