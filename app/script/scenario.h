#pragma once
// One scenario file: read and its own settings checked, then prepared in a fresh app.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/app.h"
#include "engine/core/reflect.h"

namespace app::script {

/// A scenario file read and its own settings checked, before anything runs. Its problems throw
/// Malformed (where "file").
struct ScenarioFile {
  std::filesystem::path file;
  engine::Value doc;
  std::uint64_t seed = 1;
  double frameTime = 1.0 / 60;
  int screenWidth = 0, screenHeight = 0;  ///< 0: the app's default

  static ScenarioFile read(const std::filesystem::path& file);
  const engine::Value& scene() const { return doc["scene"]; }
  const engine::Value& steps() const { return doc["steps"]; }
  /// Writes the file's settings and save file into a fresh app.
  void prepare(engine::App& app) const;
};

}  // namespace app::script
