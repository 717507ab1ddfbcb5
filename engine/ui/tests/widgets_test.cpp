/*
 * Runs small interface scenes through a fixture's world, app and input and checks what the widgets
 * report: fade alpha, screen rectangles, draw lists and reflected fields. Each test builds its own
 * fixture, so no state passes between them. Fades and touches move on with world.step, while
 * screen size, insets and anchors show in screenRect at the next read, without a step. The
 * expected numbers follow from fixed step lengths and sizes, so changing either means working them
 * out again.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace engine {
namespace {

using test::UiFixture;

TEST(Widgets, CrossFadesInGameTimeStopWhilePausedAndUnscaledOnesGoOn) {
  UiFixture f;
  auto* dim = f.widget<RawImage>("Dim", {640, 360}, {1280, 720});
  auto* label = f.widget<Text>("Kill", {100, 100}, {100, 40});
  // A duration of 0 sets the alpha at once, so the fade on the next line runs from 0 to 1. The
  // last argument chooses unscaled time.
  dim->crossFadeAlpha(0, 0, true);
  dim->crossFadeAlpha(1, 1.0f, true);
  label->crossFadeAlpha(0, 1.0f, false);
  f.world.time().timeScale = 0;
  // 25 steps of 0.02 s make 0.5 s, half of each one-second fade. With timeScale 0 that time counts
  // for dim alone; label keeps alpha 1 yet still reports a running fade.
  for (int i = 0; i < 25; ++i) f.world.step(0.02);
  EXPECT_NEAR(dim->alpha(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(label->alpha(), 1.0f);
  EXPECT_TRUE(label->isFading());
  f.world.time().timeScale = 1;
  // The second half second completes dim's fade and is the first game time label sees, so label is
  // now at one half.
  for (int i = 0; i < 25; ++i) f.world.step(0.02);
  EXPECT_FLOAT_EQ(dim->alpha(), 1.0f);
  EXPECT_FALSE(dim->isFading());
  EXPECT_NEAR(label->alpha(), 0.5f, 1e-4f);

  // The fade's alpha and the colour's own alpha multiply; scenario paths read the fade's.
  label->color = {1, 0, 0, 0.5f};
  // 0.5 from the colour times 0.5 from the fade gives 0.25; the colour field itself must not be
  // changed by fading.
  EXPECT_NEAR(label->drawnColor().a, 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(label->color.a, 0.5f);
  EXPECT_NEAR(label->typeInfo().field("alpha")->get(label).get<double>(), 0.5, 1e-4);
  EXPECT_EQ(label->typeInfo().field("color")->get(label), (Value{1.0, 0.0, 0.0, 0.5}));
}

TEST(Widgets, ANewCrossFadeStartsFromTheCurrentAlpha) {
  UiFixture f;
  auto* img = f.widget<Image>("HS", {100, 100}, {100, 100});
  img->crossFadeAlpha(0, 0.4f, false);
  for (int i = 0; i < 10; ++i) f.world.step(0.02);  // half-way
  ASSERT_NEAR(img->alpha(), 0.5f, 1e-4f);
  // Replacing a running fade must not make the alpha jump. The new one goes from 0.5 to 1 in 0.2
  // s, so five steps (0.1 s) cover half of that distance: 0.5 + 0.25 = 0.75.
  img->crossFadeAlpha(1, 0.2f, false);
  EXPECT_NEAR(img->alpha(), 0.5f, 1e-4f);
  for (int i = 0; i < 5; ++i) f.world.step(0.02);
  EXPECT_NEAR(img->alpha(), 0.75f, 1e-4f);
  // Through its operation, as content and scenarios call it; fades go on while the widget is hidden.
  std::string err =
      img->typeInfo().op("CrossFadeAlpha")->call(img, {Value(0.0), Value(0.1), Value(true)}, nullptr);
  // The call reports a refusal through its returned string; empty means it was accepted.
  EXPECT_EQ(err, "");
  img->object().setActive(false);
  // Five steps are the whole 0.1 s of the fade, so it must have reached 0 although the object is
  // inactive.
  for (int i = 0; i < 5; ++i) f.world.step(0.02);
  EXPECT_FLOAT_EQ(img->alpha(), 0.0f);
}

TEST(Widgets, RectanglesNestAndScaleWithTheScreen) {
  UiFixture f;
  f.app.setScreenSize(2560, 1440);
  auto* panel = f.widget<Image>("Panel", {0, 0}, {0, 0});
  panel->anchorMin = {0.5f, 0};
  panel->anchorMax = {1, 1};  // the right half of the screen
  // The panel's top-right corner is (2560, 0). At scale 2 the icon's centre is (2560 - 80, 60) and
  // its size 160 x 120, so its top-left corner is (2400, 0).
  auto* icon = f.widget<Image>("Icon", {-40, 30}, {80, 60}, &panel->object());
  icon->anchorMin = icon->anchorMax = {1, 0};  // hangs in the panel's top-right corner
  SceneObject* group =
      f.world.createObject("Group", &panel->object().transform());  // no rectangle of its own
  // Anchors skip the group and refer to Panel, whose bottom-left corner is (1280, 1440). Taking
  // off half of the scaled 20 x 20 size gives (1270, 1430).
  auto* deep = f.widget<Text>("Deep", {0, 0}, {10, 10}, group);
  deep->anchorMin = deep->anchorMax = {0, 1};
  EXPECT_FLOAT_EQ(f.canvas->scaleFactor(), 2.0f);
  EXPECT_EQ(panel->screenRect(), (ui::ScreenRect{1280, 0, 1280, 1440}));
  EXPECT_EQ(icon->screenRect(), (ui::ScreenRect{2400, 0, 160, 120}));
  EXPECT_EQ(deep->screenRect(), (ui::ScreenRect{1270, 1430, 20, 20}));

  // With no canvas above it, an image has an empty rectangle and does not count as shown, even
  // though it is enabled.
  auto* outside = f.world.createObject("World sprite")->addComponent<Image>();
  EXPECT_EQ(outside->screenRect(), ui::ScreenRect{});
  EXPECT_FALSE(outside->isShown());
  EXPECT_EQ(f.ui.hitTest(f.world, {0, 0}), nullptr);
}

// A phone's insets push what stands under a SafeArea inward, each edge by its own inset and only where
// it reaches into the rectangle; what stands outside it keeps the whole screen.
TEST(Widgets, ASafeAreaKeepsItsWidgetsClearOfTheUnsafeEdges) {
  UiFixture f;
  f.app.setScreenSize(1560, 720);
  SceneObject* safe = f.world.createObject("Safe", &f.canvas->transform());
  auto* area = safe->addComponent<SafeArea>();
  auto* walk = f.widget<Image>("Walk", {100, -100}, {130, 130}, safe);
  walk->anchorMin = walk->anchorMax = {0, 1};
  auto* pause = f.widget<Image>("Pause", {-60, 60}, {110, 110}, safe);
  pause->anchorMin = pause->anchorMax = {1, 0};
  auto* dim = f.widget<RawImage>("Dim", {0, 0}, {0, 0});
  dim->anchorMin = {0, 0};
  dim->anchorMax = {1, 1};
  // Moves are measured from rectangles taken before any inset, and sizes use the canvas's own
  // scale, so the checks assume no particular scale for this screen shape.
  const float s = f.canvas->scaleFactor();
  const ui::ScreenRect walkBefore = walk->screenRect(), pauseBefore = pause->screenRect();

  // The order is left, top, right, bottom, in screen pixels that are not multiplied by s. Walk, at
  // the bottom left, moves by 88 and -21; Pause, at the top right, moves by -44 and keeps its y
  // because the top inset is 0.
  f.app.setSafeAreaInsets({88, 0, 44, 21});
  EXPECT_FLOAT_EQ(walk->screenRect().x, walkBefore.x + 88);
  EXPECT_FLOAT_EQ(walk->screenRect().y, walkBefore.y - 21);
  EXPECT_FLOAT_EQ(pause->screenRect().x, pauseBefore.x - 44);
  EXPECT_FLOAT_EQ(pause->screenRect().y, pauseBefore.y);
  EXPECT_FLOAT_EQ(walk->screenRect().w, 130 * s) << "insets move widgets, not size them";
  EXPECT_EQ(dim->screenRect(), (ui::ScreenRect{0, 0, 1560, 720}));

  area->bottom = false;  // an edge left out
  EXPECT_FLOAT_EQ(walk->screenRect().y, walkBefore.y);
  area->setEnabled(false);
  EXPECT_EQ(pause->screenRect(), pauseBefore);

  // On a widget of its own: placed clear of the edges, and what is below it with it.
  f.app.setSafeAreaInsets({});
  // Kills is 44 wide and centred on (40, 40), so its left and top edges lie at 40 - 22 reference
  // pixels, times s, before the insets are added.
  auto* kills = f.widget<Image>("Kills", {40, 40}, {44, 44});
  kills->anchorMin = kills->anchorMax = {0, 0};
  kills->object().addComponent<SafeArea>();
  auto* count = f.widget<Text>("Count", {60, 0}, {80, 44}, &kills->object());
  const ui::ScreenRect countBefore = count->screenRect();
  f.app.setSafeAreaInsets({88, 30, 44, 21});
  EXPECT_FLOAT_EQ(kills->screenRect().x, 40 * s - 22 * s + 88);
  EXPECT_FLOAT_EQ(kills->screenRect().y, 40 * s - 22 * s + 30);
  EXPECT_FLOAT_EQ(count->screenRect().x, countBefore.x + 88);
}

// A held button draws with its pressed picture, tint and size, and goes back as the finger lifts, even
// after sliding off it; its touch area stays its own rectangle.
TEST(Widgets, APressedButtonLooksPressedUntilTheFingerLifts) {
  UiFixture f;
  auto* button = f.widget<Image>("Reload", {200, 600}, {120, 120});
  auto pressedPicture = std::make_shared<Sprite>();
  auto* look = button->object().addComponent<PressedLook>();
  look->pressedSprite = pressedPicture;
  look->pressedColor = {1, 1, 1, 0.5f};
  look->pressedScale = 0.9f;
  // Returns a copy of the item, because the list it is taken from is a temporary. The button is
  // the only widget, hence index 0.
  auto drawn = [&] { return f.ui.drawList(f.world).at(0); };
  EXPECT_FALSE(look->pressed());
  EXPECT_EQ(drawn().picture, nullptr);

  // The touch is on the button's centre and reaches the widget during the next step, so each phase
  // here is followed by one.
  f.input.touch(0, TouchPhase::Began, {200, 600});
  f.world.step(1.0 / 60);
  EXPECT_TRUE(look->pressed());
  EXPECT_EQ(drawn().picture, pressedPicture);
  EXPECT_FLOAT_EQ(drawn().color.a, 0.5f);
  // 120 * 0.9 = 108. The rectangle shrinks about its centre, which is why the centre still equals
  // that of the unscaled screenRect.
  EXPECT_FLOAT_EQ(drawn().rect.w, 108);
  EXPECT_EQ(drawn().rect.centre(), button->screenRect().centre());
  EXPECT_EQ(look->typeInfo().field("pressed")->get(look), Value(true));

  f.input.touch(0, TouchPhase::Moved, {600, 300});
  f.world.step(1.0 / 60);
  EXPECT_TRUE(look->pressed()) << "a thumb that slides off still holds it";
  f.input.touch(0, TouchPhase::Ended, {600, 300});
  f.world.step(1.0 / 60);
  EXPECT_FALSE(look->pressed());
  EXPECT_EQ(drawn().rect, button->screenRect());
}

TEST(Widgets, DrawListInCanvasOrderThenHierarchyOrder) {
  UiFixture f;
  f.widget<Image>("A", {10, 10}, {10, 10});
  auto* b = f.widget<Text>("B", {10, 10}, {10, 10});
  b->text = "12 m";
  b->fontSize = 20;
  b->alignment = TextAnchor::MiddleCenter;
  // Popups is created before Late but is a canvas with order 5, so its picture comes last; Late
  // follows B by hierarchy order.
  SceneObject* top = f.world.createObject("Popups");
  top->addComponent<Canvas>()->sortingOrder = 5;
  top->addComponent<RawImage>();
  auto* hidden = f.widget<Image>("Hidden", {10, 10}, {10, 10});
  hidden->setEnabled(false);
  SceneObject* late = f.world.createObject("Late", &f.canvas->transform());
  late->addComponent<Image>();

  std::vector<std::string> order;
  for (const UiDrawItem& item : f.ui.drawList(f.world))
    order.push_back(static_cast<Component*>(Object::lookup(item.widget))->name());
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "Late", "Popups"}));
  std::vector<UiDrawItem> items = f.ui.drawList(f.world);
  EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(items[1].text, "12 m");
  EXPECT_FLOAT_EQ(items[1].fontSize, 20.0f);
  EXPECT_EQ(items[1].alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(items[3].kind, UiDrawItem::Kind::RawImage);

  // Disabling this canvas removes A, B and Late from the list and leaves the picture on Popups.
  f.canvas->setEnabled(false);
  EXPECT_EQ(f.ui.drawList(f.world).size(), 1u);
}

TEST(Widgets, ContentFieldsReadAndRefuseWhatDoesNotFit) {
  UiFixture f;
  auto* t = f.widget<Text>("Label", {0, 0}, {10, 10});
  const TypeInfo& type = t->typeInfo();
  // A setter returns an empty string when it accepts the value and a message when it refuses; the
  // getter gives back the content spelling, not a number.
  EXPECT_EQ(type.field("alignment")->set(t, "lowerRight"), "");
  EXPECT_EQ(t->alignment, TextAnchor::LowerRight);
  EXPECT_EQ(type.field("alignment")->get(t), "lowerRight");
  EXPECT_NE(type.field("alignment")->set(t, "centre").find("expected one of upperLeft"), std::string::npos);
  EXPECT_EQ(type.field("text")->set(t, "30/90"), "");
  EXPECT_EQ(t->text, "30/90");
  EXPECT_EQ(type.field("raycastTarget")->set(t, false), "");
  EXPECT_FALSE(t->raycastTarget);
  EXPECT_NE(type.field("color")->set(t, "red"), "");
}

}  // namespace
}  // namespace engine
