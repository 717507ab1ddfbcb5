/*
 * Drives InputState by hand: each test feeds touch, pointer or key events, reads back what a game
 * would see, then calls endFrame() to move on to the next frame. That call turns one-frame phases
 * and edges into held or gone, and lets through events that had to wait. So the checks before and
 * after each endFrame() describe two neighbouring frames, and moving the call changes what they
 * mean.
 */
#include <gtest/gtest.h>

#include "engine/input/input_state.h"

namespace engine {
namespace {

// Phase of a finger as the game sees it this frame, or "-" when it is not in the list.
std::string phaseOf(const InputState& in, int finger) {
  for (const Touch& t : in.touches())
    if (t.fingerId == finger) return touchPhaseName(t.phase);
  return "-";
}

TEST(InputState, TouchPhasesOverFrames) {
  InputState in;
  in.touch(1, TouchPhase::Began, {10, 20});
  EXPECT_EQ(phaseOf(in, 1), "Began");
  EXPECT_EQ(in.touchCount(), 1);
  in.endFrame();
  EXPECT_EQ(phaseOf(in, 1), "Stationary");
  in.touch(1, TouchPhase::Moved, {15, 20});
  EXPECT_EQ(phaseOf(in, 1), "Moved");
  EXPECT_EQ(in.getTouch(0).deltaPosition, (Vec2{5, 0}));
  // With no new event the finger falls back to Stationary and its delta to zero; the delta of 5
  // from x 10 to 15 lasts one frame.
  in.endFrame();
  EXPECT_EQ(phaseOf(in, 1), "Stationary");
  EXPECT_EQ(in.getTouch(0).deltaPosition, (Vec2{0, 0}));
  // A lifted finger stays in the list, at its last position, until endFrame(), so the game can see
  // the Ended phase.
  in.touch(1, TouchPhase::Ended, {16, 21});
  EXPECT_EQ(phaseOf(in, 1), "Ended");
  EXPECT_EQ(in.getTouch(0).position, (Vec2{16, 21}));
  in.endFrame();
  EXPECT_EQ(phaseOf(in, 1), "-");
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputState, SeveralFingersKeepTheirOrder) {
  InputState in;
  in.touch(3, TouchPhase::Began, {1, 1});
  in.endFrame();
  in.touch(0, TouchPhase::Began, {2, 2});
  in.touch(5, TouchPhase::Began, {3, 3});
  // ASSERT rather than EXPECT, because the getTouch() indices below rely on this count.
  ASSERT_EQ(in.touchCount(), 3);
  EXPECT_EQ(in.getTouch(0).fingerId, 3);
  EXPECT_EQ(in.getTouch(2).fingerId, 5);
  EXPECT_EQ(phaseOf(in, 3), "Stationary");
  in.endFrame();
  in.touch(3, TouchPhase::Ended, {1, 1});
  in.endFrame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.getTouch(0).fingerId, 0);  // the highest index is still the newest touch
  EXPECT_EQ(in.getTouch(1).fingerId, 5);
}

TEST(InputState, ATapBetweenTwoFramesIsSeenDownThenUp) {
  InputState in;
  // Both events arrive in one frame, so the release is held back: this frame shows only the press,
  // and endFrame() brings the release.
  in.pointerDown({100, 50});
  in.pointerUp();
  EXPECT_TRUE(in.getMouseButtonDown(0));
  EXPECT_TRUE(in.getMouseButton(0));
  EXPECT_FALSE(in.getMouseButtonUp(0));
  EXPECT_EQ(phaseOf(in, 0), "Began");
  in.endFrame();
  EXPECT_TRUE(in.getMouseButtonUp(0));
  EXPECT_FALSE(in.getMouseButton(0));
  EXPECT_FALSE(in.getMouseButtonDown(0));
  EXPECT_EQ(phaseOf(in, 0), "Ended");
  in.endFrame();
  EXPECT_FALSE(in.getMouseButtonUp(0));
  EXPECT_EQ(in.touchCount(), 0);
  // pointerUp() without a position leaves the mouse where it was pressed.
  EXPECT_EQ(in.mousePosition(), (Vec2{100, 50}));
}

TEST(InputState, UpAndDownAgainBeforeAFrameGiveTwoPresses) {
  InputState in;
  in.pointerDown({1, 1});
  in.endFrame();
  in.pointerUp({2, 2});
  in.pointerDown({3, 3});  // waits: the finger already changed phase in this frame
  EXPECT_TRUE(in.getMouseButtonUp(0));
  in.endFrame();
  EXPECT_TRUE(in.getMouseButtonDown(0));
  // The waiting press brings its own position with it when it takes effect.
  EXPECT_EQ(in.mousePosition(), (Vec2{3, 3}));
}

TEST(InputState, PrimaryPointerIsMouseButtonAndFingerZero) {
  InputState in;
  in.pointerMove({5, 5});  // hovering moves the mouse only
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(in.mousePosition(), (Vec2{5, 5}));
  in.touch(0, TouchPhase::Began, {7, 8});
  EXPECT_TRUE(in.getMouseButtonDown(0));
  EXPECT_EQ(in.mousePosition(), (Vec2{7, 8}));
  in.endFrame();
  // While finger 0 is down, a pointer move also counts as a touch move, unlike the hover above.
  in.pointerMove({9, 9});
  EXPECT_EQ(phaseOf(in, 0), "Moved");
  EXPECT_TRUE(in.getMouseButton(0));
  EXPECT_FALSE(in.getMouseButton(1));
  in.touch(2, TouchPhase::Began, {50, 50});  // other fingers leave the mouse alone
  EXPECT_EQ(in.mousePosition(), (Vec2{9, 9}));
}

TEST(InputState, StrayEventsAreDropped) {
  InputState in;
  in.touch(4, TouchPhase::Moved, {1, 1});
  in.touch(4, TouchPhase::Ended, {1, 1});
  in.pointerUp();
  EXPECT_EQ(in.touchCount(), 0);
  // A second look after endFrame() shows that the stray events were not queued for a later frame
  // either.
  in.endFrame();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_FALSE(in.getMouseButtonUp(0));
}

TEST(InputState, KeysGoDownForOneFrameAndAreNamedAnyCase) {
  InputState in;
  in.keyDown("Escape");
  EXPECT_TRUE(in.getKeyDown(InputState::kBackKey));
  EXPECT_TRUE(in.getKey("ESCAPE"));
  in.endFrame();
  EXPECT_FALSE(in.getKeyDown("escape"));
  EXPECT_TRUE(in.getKey("escape"));
  in.keyUp("escape");
  EXPECT_TRUE(in.getKeyUp("escape"));
  EXPECT_FALSE(in.getKey("escape"));
  in.endFrame();
  EXPECT_FALSE(in.getKeyUp("escape"));

  // Pressed and released between two frames: down in one, up in the next.
  in.keyDown("r");
  // As with a tap, the release waits for the next frame, so getKeyDown() still reports the press.
  in.keyUp("R");
  EXPECT_TRUE(in.getKeyDown("r"));
  in.endFrame();
  EXPECT_TRUE(in.getKeyUp("r"));
  EXPECT_FALSE(in.getKeyDown("r"));
}

}  // namespace
}  // namespace engine
