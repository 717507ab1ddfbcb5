#pragma once
// Putting the engine together: every module's classes registered, every module's system installed
// in the app's world, the content installed. It knows no game: the hosts' layer registers the game's
// classes and makes its apps through here.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/app.h"

namespace engine {

/// Registers the classes of every engine module. Once per process; later calls do nothing.
void registerEngineTypes();

/// A new app (the current one from now on), with the engine's classes registered, whose world has every
/// engine module's system, with the content of `contentDir` installed: asset loaders, the build list, the
/// scene builder and the navigation meshes stored beside the scenes. No scene is loaded. Null, with `error`
/// set to the problems (one a line), when the content folder or its build.json is unusable.
std::unique_ptr<App> makeApp(const AppConfig& config, const std::filesystem::path& contentDir,
                             std::string* error = nullptr);

}  // namespace engine
