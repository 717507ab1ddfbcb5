/*
 * Tests bindings from the input down to the operation called. Touches or taps go into the fixture,
 * the world steps, and the list of calls logged by the fixture's handler is compared with what the
 * bindings should have produced. Later cases cover the reports for wrong bindings, reading them
 * from content values, and cloned trees. Cases that feed input directly must step the world before
 * checking, because the bindings run within a frame.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace engine {
namespace {

using test::UiFixture;

TEST(Bindings, AButtonCallsItsOperationsWithTheirArguments) {
  UiFixture f;
  auto* img = f.widget<Image>("Play", {100, 100}, {100, 100});
  auto* button = img->object().addComponent<Button>();
  SceneObject* zombie = f.world.createObject("Zombie");
  // The four bindings cover a text argument, a boolean, no argument at all, and an object
  // reference, which the handler logs by the object's name.
  button->onClick = {UiFixture::bind(f.handler, "Load", "Level2"), UiFixture::bind(f.handler, "SetOn", true),
                     UiFixture::bind(&f.handler->object(), "Press"),  // an object: its component that has it
                     UiFixture::bind(f.handler, "Pick", value::ref(zombie->id()))};
  f.tap({100, 100});
  // Comparing whole vectors checks the order of the calls as well as their arguments.
  EXPECT_EQ(f.handler->calls,
            (std::vector<std::string>{"Load Level2", "SetOn true", "Press", "Pick Zombie"}));
  // A binding that failed would have left a warning, so an empty log shows that all four went
  // through.
  EXPECT_TRUE(f.app.logLines().empty());
}

TEST(Bindings, AClickNeedsTheReleaseOverTheSameButton) {
  UiFixture f;
  auto* a = f.widget<Image>("A", {100, 100}, {100, 100});
  a->object().addComponent<Button>()->onClick = {UiFixture::bind(f.handler, "Load", "A")};
  auto* b = f.widget<Image>("B", {300, 100}, {100, 100});
  b->object().addComponent<Button>()->onClick = {UiFixture::bind(f.handler, "Load", "B")};

  f.input.pointerDown({100, 100});
  f.world.step(1.0 / 60);
  // The move gets a frame of its own, so the pointer is already over B when the release arrives.
  f.input.pointerMove({300, 100});
  f.world.step(1.0 / 60);
  f.input.pointerUp();
  f.world.step(1.0 / 60);
  EXPECT_TRUE(f.handler->calls.empty()) << "pressed on A, released on B";

  // The abandoned press must leave nothing behind: a full tap on B logs B once and A not at all.
  f.tap({300, 100});
  EXPECT_EQ(f.handler->calls, (std::vector<std::string>{"Load B"}));
}

TEST(Bindings, PressAndReleaseBindingsRunAtTheFrameOfEach) {
  UiFixture f;
  auto* pad = f.widget<Image>("Right", {100, 600}, {120, 120});
  auto* events = pad->object().addComponent<PointerEvents>();
  events->onDown = {UiFixture::bind(f.handler, "SetOn", true)};
  events->onUp = {UiFixture::bind(f.handler, "SetOn", false)};

  // The touch lands off the pad's centre and uses a finger id other than 0, so neither an exact
  // hit nor the first finger is required.
  f.input.touch(2, TouchPhase::Began, {90, 610});
  f.world.step(1.0 / 60);
  EXPECT_EQ(f.handler->calls, (std::vector<std::string>{"SetOn true"}));
  f.input.touch(2, TouchPhase::Moved, {700, 300});  // slides off: the release still goes to the pad
  f.world.step(1.0 / 60);
  f.input.touch(2, TouchPhase::Ended, {700, 300});
  f.world.step(1.0 / 60);
  // The list still holds just two entries, which also shows that the frame with the move called
  // nothing.
  EXPECT_EQ(f.handler->calls, (std::vector<std::string>{"SetOn true", "SetOn false"}));
}

TEST(Bindings, TwoFingersPressTwoWidgetsAtOnce) {
  UiFixture f;
  auto* left = f.widget<Image>("Left", {100, 600}, {100, 100});
  left->object().addComponent<PointerEvents>()->onDown = {UiFixture::bind(f.handler, "Load", "left")};
  auto* fire = f.widget<Image>("Fire", {1100, 600}, {100, 100});
  fire->object().addComponent<PointerEvents>()->onDown = {UiFixture::bind(f.handler, "Load", "fire")};
  // Both touches begin before a single step, so one frame has to deliver two presses, and they are
  // expected in the order the fingers went down.
  f.input.touch(0, TouchPhase::Began, {100, 600});
  f.input.touch(1, TouchPhase::Began, {1100, 600});
  f.world.step(1.0 / 60);
  EXPECT_EQ(f.handler->calls, (std::vector<std::string>{"Load left", "Load fire"}));
}

TEST(Bindings, TheTopmostTouchableWidgetTakesThePress) {
  UiFixture f;
  auto* back = f.widget<Image>("Back", {200, 200}, {400, 400});
  back->object().addComponent<Button>()->onClick = {UiFixture::bind(f.handler, "Load", "back")};
  auto* front = f.widget<Image>("Front", {200, 200}, {100, 100});  // later sibling: drawn on top
  front->object().addComponent<Button>()->onClick = {UiFixture::bind(f.handler, "Load", "front")};
  // A label on the front button: touchable, no button of its own, so the press goes up to its parent's.
  auto* label = f.widget<Text>("Label", {50, 50}, {100, 100}, &front->object());
  label->text = "GO";

  // The label is hit first. It has no button, so the press climbs to Front, and Back beneath them
  // gets nothing.
  f.tap({200, 200});
  EXPECT_EQ(f.handler->calls.back(), "Load front");
  // Both have to be switched off: a label left touchable would go on sending the press up to
  // Front.
  front->raycastTarget = false;
  label->raycastTarget = false;
  f.tap({200, 200});
  EXPECT_EQ(f.handler->calls.back(), "Load back");
  // The label stays untouchable from here on, so it is Front itself that takes the next press.
  front->raycastTarget = true;
  // A duration of 0 lands inside the call, so no frame is needed before the tap.
  front->crossFadeAlpha(0, 0, true);  // transparent, still touchable
  f.tap({200, 200});
  EXPECT_EQ(f.handler->calls.back(), "Load front");
  front->object().setActive(false);
  f.tap({200, 200});
  EXPECT_EQ(f.handler->calls.back(), "Load back");
  // Back's image can still be touched; what is switched off is the button that would have run the
  // binding.
  back->object().getComponent<Button>()->setEnabled(false);
  // Cleared because the earlier "Load back" entry would otherwise hide whether this tap called
  // anything.
  f.handler->calls.clear();
  f.tap({200, 200});
  EXPECT_TRUE(f.handler->calls.empty());
  f.tap({900, 600});  // nothing there
  EXPECT_TRUE(f.handler->calls.empty());
}

// Notes, in its update, whether the game saw a press.
class PressWatcher : public Component {
  SHAMBLE_COMPONENT(PressWatcher)
 public:
  int pressesSeen = 0;

 protected:
  // The condition adds 1 for a frame in which both calls agree, and 0 otherwise.
  void update() override { pressesSeen += Input::getMouseButtonDown(0) && Input::touchCount() == 1; }
};
void PressWatcher::reflect(TypeBuilder<PressWatcher>&) {}

TEST(Bindings, TheGameStillSeesThePress) {
  UiFixture f;
  auto* watcher = f.world.createObject("Game")->addComponent<PressWatcher>();
  auto* img = f.widget<Image>("Play", {100, 100}, {100, 100});
  img->object().addComponent<Button>()->onClick = {UiFixture::bind(f.handler, "Press")};
  f.tap({100, 100});
  // Exactly 1 means the button did not swallow the press and that the game did not see it in two
  // frames.
  EXPECT_EQ(watcher->pressesSeen, 1);
  EXPECT_EQ(f.handler->calls, (std::vector<std::string>{"Press"}));
}

TEST(Bindings, WrongBindingsAreReportedAndLoggedNotFatal) {
  UiFixture f;
  auto* img = f.widget<Image>("Play", {100, 100}, {100, 100});
  auto* button = img->object().addComponent<Button>();
  SceneObject* gone = f.world.createObject("Gone");
  // In order: an unknown operation, a missing argument, a surplus argument, a target about to be
  // removed, and a valid binding that must survive its neighbours.
  button->onClick = {UiFixture::bind(f.handler, "Fly"), UiFixture::bind(f.handler, "Load"),
                     UiFixture::bind(f.handler, "Press", 3), UiFixture::bind(gone, "Press"),
                     UiFixture::bind(f.handler, "Press")};
  // The binding holds the object's id and not a pointer, so after the removal its lookup finds
  // nothing.
  f.world.destroy(gone);
  f.world.step(1.0 / 60);

  std::vector<std::string> problems;
  Problems report{
      [&](const std::string& where, const std::string& why) { problems.push_back(where + ": " + why); }};
  // Validation only reports. It calls no operation, so the handler's list is still empty when the
  // tap comes.
  button->typeInfo().validate(button, report);
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "onClick: [0]: no component on 'Handler' has an operation \"Fly\"",
                          "onClick: [1]: Handler.Load takes 1 argument(s), given 0",
                          "onClick: [2]: Handler.Press takes 0 argument(s), given 1",
                          "onClick: [3]: its target no longer exists",
                      }));

  f.tap({100, 100});
  EXPECT_EQ(f.handler->calls, (std::vector<std::string>{"Press"}));  // the good one still runs
  // An ASSERT, since the lines below index into the log and must not run if it is shorter.
  ASSERT_EQ(f.app.logLines().size(), 4u);
  EXPECT_EQ(f.app.logLines()[0],
            "warning: Button on 'Play': onClick[0]: no component on 'Handler' has an operation \"Fly\"");
  // At call time the text reads "Handler.Load: takes", with a colon, because invoke puts the name
  // before the operation's own error, while check above words it as one sentence.
  EXPECT_NE(f.app.logLines()[1].find("onClick[1]: Handler.Load: takes 1 argument(s), given 0"),
            std::string::npos)
      << f.app.logLines()[1];
}

TEST(Bindings, ReadFromContentValues) {
  UiFixture f;
  const FieldInfo* field = typeOf<Button>().field("onClick");
  auto* button = f.world.createObject("B")->addComponent<Button>();
  Value ref = value::ref(f.handler->id());
  // Set through the reflected field, as content would be; an empty string means the value was
  // accepted.
  EXPECT_EQ(field->set(button, Value::array({{{"target", ref}, {"call", "Load"}, {"arg", "Level3"}}})), "");
  ASSERT_EQ(button->onClick.size(), 1u);
  EXPECT_TRUE(button->onClick[0].hasArg);
  // Reading the field back must give the same value, including the "arg" key that is written only
  // when there is an argument.
  EXPECT_EQ(field->get(button), Value::array({{{"target", ref}, {"call", "Load"}, {"arg", "Level3"}}}));

  // A value to refuse, and a piece of the error expected for it. The last case is valid apart from
  // "args", so only the unknown-key check can turn it down.
  struct Bad {
    Value v;
    const char* error;
  };
  const Bad bad[] = {
      {Value::array({"Load"}), "[0]: expected {\"target\": REF"},
      {Value::array({{{"call", "Load"}}}), "[0]: target: missing"},
      {Value::array({{{"target", "Handler"}, {"call", "Load"}}}),
       "[0]: target: expected a reference, got a string"},
      {Value::array({{{"target", ref}}}), "[0]: call: expected the name of an operation"},
      {Value::array({{{"target", ref}, {"call", "Load"}, {"args", 1}}}), "[0]: args: unknown key"},
  };
  for (const Bad& b : bad) {
    std::string err = field->set(button, b.v);
    EXPECT_NE(err.find(b.error), std::string::npos) << "got \"" << err << "\"";
  }
  EXPECT_EQ(button->onClick.size(), 1u) << "a refused value leaves the field as it was";
}

TEST(Bindings, TemplateCopiesCallTheirOwnCopies) {
  UiFixture f;
  // A rig: a canvas with a button bound to a handler inside the same tree.
  SceneObject* rig = f.world.createObject("Rig");
  rig->addComponent<Canvas>();
  auto* handler = f.world.createObject("Controls", &rig->transform())->addComponent<test::Handler>();
  SceneObject* buttonObject = f.world.createObject("Walk", &rig->transform());
  auto* img = buttonObject->addComponent<Image>();
  // With both anchors at the top-left corner, anchoredPosition is the widget's centre measured
  // from the screen's corner, so at scale 1 a tap at 640, 700 hits it.
  img->anchorMin = img->anchorMax = {0, 0};
  img->anchoredPosition = {640, 700};
  buttonObject->addComponent<Button>()->onClick = {UiFixture::bind(handler, "Press")};
  // Widgets under a disabled canvas are not shown, which leaves the rig and its copy as the ones
  // in play.
  f.canvas->setEnabled(false);

  // Cloned while the rig is still active. The copy lies at the same place, so the rig is then
  // switched off to leave the tap to the copy.
  SceneObject* copy = f.world.cloneTree(*rig, nullptr);
  rig->setActive(false);
  f.tap({640, 700});
  // If the copied binding had kept the original id, this handler would have logged the press,
  // since finding a receiver does not depend on its object being active.
  EXPECT_TRUE(handler->calls.empty());
  auto* copied = copy->transform().find("Controls")->object().getComponent<test::Handler>();
  EXPECT_EQ(copied->calls, (std::vector<std::string>{"Press"}));
}

}  // namespace
}  // namespace engine
