/*
 * Holds the player controller off while a click-through of pictures runs, then hands control back
 * and destroys its own object. start shows the Image with the picture the scene gave it, and
 * update counts mouse releases in i to choose the next one.
 */
#include "game/menus/first_guidance_ui.h"

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "game/player/player_controll.h"

namespace game {

namespace {
constexpr size_t kPictures = 2;
}

void FirstGuidanceUI::start() {
  if (PlayerControll* player = playerControll.get()) player->setEnabled(false);
  imageScript = object().getComponent<engine::Image>();
  if (engine::Image* picture = imageScript.get()) picture->setEnabled(true);
}

void FirstGuidanceUI::update() {
  // With i at 0 the first release shows image[0]; with i at 1 the second shows image[1]; i is then
  // 2 and this block is skipped from the next frame on.
  if (i <= 1) {
    if (engine::Input::getMouseButtonUp(0)) {
      if (engine::Image* picture = imageScript.get())
        if (size_t(i) < image.size()) picture->sprite = image[size_t(i)];
      ++i;
    }
    if (i < 2) return;
  }
  // Waits for a press, so the release that brought the last picture does not also close the
  // guidance.
  if (engine::Input::getMouseButtonDown(0)) {
    if (PlayerControll* player = playerControll.get()) player->setEnabled(true);
    world().destroy(&object());
  }
}

void FirstGuidanceUI::reflect(engine::TypeBuilder<FirstGuidanceUI>& t) {
  using engine::Access;
  t.field("playerControll", &FirstGuidanceUI::playerControll)
      .field("imageScript", &FirstGuidanceUI::imageScript, Access::Private)
      .field("image", &FirstGuidanceUI::image)
      .field("i", &FirstGuidanceUI::i, Access::Private)
      .validate([](const FirstGuidanceUI& g, const engine::Problems& report) {
        if (!g.playerControll) report("playerControll", "must name the level's PlayerControll");
        if (!g.object().getComponent<engine::Image>())
          report("", "the guidance object needs an Image that shows the first picture");
        if (g.image.size() != kPictures)
          report("image",
                 "needs the two pictures shown after the first, has " + std::to_string(g.image.size()));
        for (size_t k = 0; k < g.image.size(); ++k)
          if (!g.image[k]) report("image", "entry " + std::to_string(k) + " names no sprite");
      });
}

}  // namespace game
