#include "game/register.h"

#include "game/progress/save_load_game.h"

namespace game {

void registerGameTypes() {
  // One line per part, as each part's library joins the build.
  registerSaveTypes();
}

}  // namespace game
