#pragma once
// The game's app, as every host makes it: the engine with every module (its classes, systems and
// content) and the game's classes. The command line, the scenario runner, the desktop player, tests
// and benchmarks make their apps here and nowhere else.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/app.h"

namespace app::host {

/// Registers the classes of every engine module and of the game. Once per process; later calls do
/// nothing.
void registerAllTypes();

/// A new app (the current one from now on) with every class registered, every engine module's system
/// in its world and the content of `contentDir` installed; no scene is loaded. Null, with `error` set
/// to the problems (one a line), when the content folder or its build.json is unusable.
std::unique_ptr<engine::App> makeApp(const engine::AppConfig& config, const std::filesystem::path& contentDir,
                                     std::string* error = nullptr);

}  // namespace app::host
