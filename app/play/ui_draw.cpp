/*
 * Copies the UI system's draw list into renderer items in the same order. A text widget carries
 * its string, size and alignment, and is skipped when the string is empty; another widget gets a
 * texture from the picture cache if it has a picture, and otherwise just its rectangle and colour.
 */
#include "app/play/ui_draw.h"

#include "engine/ui/ui_system.h"

namespace app {
namespace {

using engine::render::HAlign;
using engine::render::VAlign;

void align(engine::TextAnchor anchor, engine::render::UiItem& item) {
  const int a = static_cast<int>(anchor);  // rows of three: upper, middle, lower; left, centre, right
  // Column is the remainder, row the quotient: anchor 5 gives 5 % 3 = 2, right, and 5 / 3 = 1,
  // middle.
  item.hAlign = a % 3 == 0 ? HAlign::Left : a % 3 == 1 ? HAlign::Center : HAlign::Right;
  item.vAlign = a / 3 == 0 ? VAlign::Top : a / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
}

}  // namespace

void addUiItems(const engine::World& world, PictureCache& pictures, engine::render::DrawList& list) {
  const engine::UiSystem* ui = world.system<engine::UiSystem>();
  if (!ui) return;
  for (const engine::UiDrawItem& w : ui->drawList(world)) {
    engine::render::UiItem item;
    item.rect = {w.rect.x, w.rect.y, w.rect.w, w.rect.h};
    item.color = w.color;
    if (w.kind == engine::UiDrawItem::Kind::Text) {
      if (w.text.empty()) continue;
      item.text = w.text;
      item.fontSize = w.fontSize;
      align(w.alignment, item);
    } else if (w.picture) {
      item.texture = pictures.texture(w.picture->file);
    }
    list.ui.push_back(std::move(item));
  }
}

}  // namespace app
