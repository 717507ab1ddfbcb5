#pragma once
// The interface module's hook into the frame:
// - at the start of a frame, each touch that went down (or up) in this frame's input is sent to the
//   topmost touchable widget under it: PointerEvents.onDown at the press, onUp at its release, and
//   Button.onClick when the release comes back over the button that was pressed;
// - after the per-frame updates, running cross-fades advance by the frame's game or unscaled time.
// Hosts that draw take drawList() after each World::step.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/pressed_look.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_assets.h"

namespace engine {

/// One widget to draw, in screen pixels (top-left origin, y down).
struct UiDrawItem {
  enum class Kind : std::uint8_t { Text, Image, RawImage };
  Kind kind = Kind::Image;
  ObjectId widget;
  ui::ScreenRect rect;
  Color color;  ///< the drawn colour: alpha already multiplied by the cross-faded alpha
  std::shared_ptr<const Picture> picture;  ///< the sprite or texture; null draws a plain rectangle
  std::string text;                        ///< Text only
  float fontSize = 0;                      ///< Text only: screen pixels (scaled with the canvas)
  TextAnchor alignment = TextAnchor::UpperLeft;
};

class UiSystem : public WorldSystem {
 public:
  void beginFrame(World& world) override;
  void afterUpdate(World& world) override;

  /// Shown widgets, bottom first: canvases by sortingOrder (then hierarchy order), widgets of a canvas
  /// in hierarchy order (a parent under its children).
  std::vector<Graphic*> shownWidgets(const World& world) const;
  std::vector<UiDrawItem> drawList(const World& world) const;
  /// The topmost shown, touchable widget whose rectangle holds the point, or nullptr.
  Graphic* hitTest(const World& world, Vec2 at) const;
  /// Whether the finger's press (held, or lifted in this frame) went down on a touchable widget: such
  /// a press is the interface's, and the world should not act on it too.
  bool pressedOnWidget(int finger) const;
  /// Whether a finger's press that went down on this widget is held now.
  bool isPressed(const Graphic& widget) const;

 private:
  friend class Graphic;
  void fading(Graphic& g);
  void press(World& world, int finger, Vec2 at);
  void release(World& world, int finger, Vec2 at);

  struct Press {
    int finger = 0;
    Ref<PointerEvents> events;
    Ref<Button> button;
    Ref<Graphic> widget;
  };
  std::vector<Ref<Graphic>> fading_;
  std::vector<Press> presses_;
  std::vector<int> releasedFingers_;  // widget presses that ended in this frame
};

/// Adds the UiSystem to a world (once). The world needs an InputSystem too for touches to arrive.
UiSystem& installUi(World& world);
/// Registers Canvas, SafeArea, Text, Image, RawImage, Button, PointerEvents and PressedLook with the
/// reflection registry.
void registerUiTypes();

}  // namespace engine
