/*
 * Makes apps by forwarding to the engine, once the engine's and the game's types are sure to be
 * registered.
 */
#include "app/host/host.h"

#include "engine/runtime/runtime.h"
#include "game/register.h"

namespace app::host {

void registerAllTypes() {
  // A static's initialiser runs once, even when several threads call.
  static const bool done = [] {
    engine::registerEngineTypes();
    game::registerGameTypes();
    return true;
  }();
  (void)done;
}

std::unique_ptr<engine::App> makeApp(const engine::AppConfig& config, const std::filesystem::path& contentDir,
                                     std::string* error) {
  registerAllTypes();
  return engine::makeApp(config, contentDir, error);
}

}  // namespace app::host
