/*
 * Drives state machines through parameters and steps, then reads back the current state, its
 * normalised time and the trigger counts. Together the tests fix the order inside a step: time
 * advances first, then each layer tests its transitions and takes at most one, and the new state
 * starts at time 0 with nothing left over. A changed parameter therefore moves a layer only at the
 * next step, even one of 0 seconds.
 */
#include <gtest/gtest.h>

#include "engine/anim/state_machine.h"
#include "sample_controllers.h"

namespace engine::anim {
namespace {

// The layer must exist: currentStateDef gives null for one that does not, and the result is
// dereferenced here.
std::string stateName(const StateMachine& m, int layer) {
  return m.currentStateDef(layer)->name;
}

TEST(StateMachine, StartsAtDefaultsOfTheController) {
  StateMachine m(test::load(test::kCharacter));
  EXPECT_EQ(stateName(m, 0), "Idle");
  EXPECT_EQ(stateName(m, 1), "Hold");
  EXPECT_FALSE(m.getBool("IsMove"));
  EXPECT_FLOAT_EQ(m.getFloat("Speed"), 0.5f);
  EXPECT_EQ(m.getInteger("Mode"), 2);
  EXPECT_FLOAT_EQ(m.layerWeight(1), 0.25f);
  EXPECT_FLOAT_EQ(m.normalizedTime(0), 0.0f);
}

TEST(StateMachine, BoolTransitionsBothWays) {
  StateMachine m(test::load(test::kCharacter));
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "Idle");
  ASSERT_TRUE(m.setBool("IsMove", true));
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "Walk");
  EXPECT_FLOAT_EQ(m.normalizedTime(0), 0.0f);  // entered at time 0
  m.step(0.1);
  EXPECT_NEAR(m.normalizedTime(0), 0.2f, 1e-6f);  // Walk runs at speed 2 over a length of 1
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "Walk");  // the bool stays: no going back
  m.setBool("IsMove", false);
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "Idle");
}

TEST(StateMachine, TriggerIsConsumedOnceByTheTransitionThatFires) {
  StateMachine m(test::load(test::kCharacter));
  ASSERT_TRUE(m.setTrigger("IsDown"));
  EXPECT_TRUE(m.isTriggerPending("IsDown"));
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "Down");
  EXPECT_FALSE(m.isTriggerPending("IsDown"));
  // The any-state transition does not re-enter Down on its own, and the consumed trigger cannot either.
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "Down");
  EXPECT_NEAR(m.normalizedTime(0), 0.2f, 1e-6f);

  // Fired again: it re-enters Down only if a transition tests it; "*" -> Down skips the state it is in,
  // so the trigger waits, still pending, until a transition can take it.
  m.setTrigger("IsDown");
  m.step(0.1);
  EXPECT_TRUE(m.isTriggerPending("IsDown"));
  // The count goes up with each setTrigger call, not with each transition, so it is already 2
  // while the second firing still waits.
  EXPECT_EQ(m.triggerCount("IsDown"), 2);
  m.setTrigger("IsBitting");
  // In Down the "*" -> Down transition, though listed first, is skipped, so IsBitting leads to
  // Bite and IsDown stays pending.
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "Bite");
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "Down");  // the pending trigger now fires from Bite
  EXPECT_FALSE(m.isTriggerPending("IsDown"));
  EXPECT_EQ(m.triggerCount("IsDown"), 2);
  EXPECT_EQ(m.triggerCount("IsBitting"), 1);
}

TEST(StateMachine, ResetTriggerWithdrawsAPendingTrigger) {
  StateMachine m(test::load(test::kCharacter));
  m.setTrigger("IsDown");
  m.resetTrigger("IsDown");
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "Idle");
  // Withdrawing a trigger clears its pending mark but not the count of firings.
  EXPECT_EQ(m.triggerCount("IsDown"), 1);
}

TEST(StateMachine, NormalisedTimeKeepsCountingPastOneInAStateThatDoesNotLoop) {
  StateMachine m(test::load(test::kCharacter));
  m.setTrigger("IsDown");
  m.step(0.01);
  ASSERT_EQ(stateName(m, 0), "Down");  // length 0.5, no loop
  // The step above entered Down at time 0, so six steps give 0.6 / 0.5 = 1.2; the further second
  // below makes it 1.6 / 0.5 = 3.2.
  for (int i = 0; i < 6; ++i) m.step(0.1);
  EXPECT_NEAR(m.normalizedTime(0), 1.2f, 1e-5f);
  EXPECT_EQ(stateName(m, 0), "Down");
  m.step(1.0);
  EXPECT_NEAR(m.normalizedTime(0), 3.2f, 1e-5f);
}

TEST(StateMachine, ExitTimeWaitsForTheSourceStateToReachIt) {
  auto c = test::load(R"({"layers": [{"name": "Base", "defaultState": "Settle",
      "states": [{"name": "Hold"}, {"name": "Settle", "length": 2}],
      "transitions": [{"from": "Settle", "to": "Hold", "exitTime": 0.75}]}]})");
  StateMachine m(c);
  m.step(1.4);  // normalised 0.7
  EXPECT_EQ(stateName(m, 0), "Settle");
  // Time advanced in this step counts at once: (1.4 + 0.1) / 2 = 0.75, and reaching the exit time
  // exactly is enough.
  m.step(0.1);  // 0.75
  EXPECT_EQ(stateName(m, 0), "Hold");
}

TEST(StateMachine, ExitTimeAndConditionsMustBothHold) {
  auto c = test::load(R"({"parameters": [{"name": "Go", "type": "bool"}],
      "layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "B"}],
      "transitions": [{"from": "A", "to": "B", "exitTime": 1, "conditions": [{"param": "Go"}]}]}]})");
  StateMachine m(c);
  m.setBool("Go", true);
  m.step(0.5);
  EXPECT_EQ(stateName(m, 0), "A");
  m.setBool("Go", false);
  m.step(1.0);
  EXPECT_EQ(stateName(m, 0), "A");
  m.setBool("Go", true);
  // A step of no time still tests transitions. The exit time stays met once passed, with 1.5 s
  // spent in A, so only Go was still awaited.
  m.step(0.0);
  EXPECT_EQ(stateName(m, 0), "B");
}

TEST(StateMachine, NumericConditions) {
  auto c = test::load(R"({"parameters": [{"name": "S", "type": "float"}, {"name": "N", "type": "int"}],
      "layers": [{"name": "Base", "states": [{"name": "Rest"}, {"name": "Fast"}, {"name": "Two"}, {"name": "Low"}],
      "transitions": [{"from": "Rest", "to": "Fast", "conditions": [{"param": "S", "op": "gt", "value": 0.5}]},
                      {"from": "Rest", "to": "Two", "conditions": [{"param": "N", "op": "eq", "value": 2}]},
                      {"from": "Two", "to": "Low", "conditions": [{"param": "N", "op": "ne", "value": 2},
                                                                  {"param": "S", "op": "lt", "value": 0}]}]}]})");
  StateMachine m(c);
  m.setFloat("S", 0.5f);
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "Rest");  // strictly greater
  m.setInteger("N", 2);
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "Two");
  // With N at 3 the "ne" condition holds, but S is still 0.5 and not below 0.
  m.setInteger("N", 3);
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "Two");  // both conditions needed
  m.setFloat("S", -1);
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "Low");
}

TEST(StateMachine, AtMostOneTransitionPerLayerAndStep) {
  auto c = test::load(R"({"parameters": [{"name": "Go", "type": "bool"}],
      "layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Go"}]},
                      {"from": "B", "to": "C", "conditions": [{"param": "Go"}]}]}]})");
  StateMachine m(c);
  m.setBool("Go", true);
  // Go satisfies both transitions at once; without the limit this step could run through B to C.
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "B");
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "C");
}

TEST(StateMachine, LayersRunSideBySideWithTheirOwnWeights) {
  StateMachine m(test::load(test::kCharacter));
  m.setBool("Reload", true);
  m.setBool("IsMove", true);
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "Walk");
  EXPECT_EQ(stateName(m, 1), "reload");
  // Both layers entered their states at 0 in the step before. Here reload gives 0.3 / 0.5 = 0.6,
  // and Walk, at speed 2 over a length of 1, gives 0.3 * 2 = 0.6.
  m.step(0.3);
  EXPECT_NEAR(m.normalizedTime(1), 0.6f, 1e-6f);
  EXPECT_NEAR(m.normalizedTime(0), 0.6f, 1e-6f);

  m.setLayerWeight(1, 0);
  EXPECT_FLOAT_EQ(m.layerWeight(1), 0.0f);
  // Weights are clamped into [0, 1]: 3 becomes 1, and -2 below becomes 0.
  m.setLayerWeight(1, 3);
  EXPECT_FLOAT_EQ(m.layerWeight(1), 1.0f);
  m.setLayerWeight(1, -2);
  EXPECT_FLOAT_EQ(m.layerWeight(1), 0.0f);
  // A weight only changes how much a layer shows; the layer keeps running.
  m.step(0.3);
  EXPECT_NEAR(m.normalizedTime(1), 1.2f, 1e-6f);
}

TEST(StateMachine, UnknownNamesAndLayersChangeNothing) {
  StateMachine m(test::load(test::kCharacter));
  EXPECT_FALSE(m.setBool("Nope", true));
  EXPECT_FALSE(m.setBool("IsDown", true));  // a trigger is not a bool
  EXPECT_FALSE(m.setTrigger("IsMove"));
  EXPECT_FALSE(m.getBool("Nope"));
  EXPECT_EQ(m.triggerCount("Nope"), 0);
  // The sample has only layers 0 and 1. Writing to a layer out of range is ignored, and reading
  // one gives 0 or null.
  m.setLayerWeight(7, 1);
  EXPECT_FLOAT_EQ(m.layerWeight(7), 0.0f);
  EXPECT_EQ(m.currentStateDef(-1), nullptr);
  EXPECT_FLOAT_EQ(m.normalizedTime(5), 0.0f);
  // Had the refused setBool on IsDown fired the trigger, this step would lead to Down.
  m.step(0.1);
  EXPECT_EQ(stateName(m, 0), "Idle");
}

}  // namespace
}  // namespace engine::anim
