#pragma once
// One scenario file, played from a fresh app.
#include <filesystem>
#include <string>

namespace app::run {

struct FileResult {
  int passed = 0;
  int failed = 0;
  bool malformed = false;
};

struct FileOptions {
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;  // empty: a fresh temporary folder
  bool trace = false;
};

FileResult runScenarioFile(const std::filesystem::path& file, const FileOptions& options);

}  // namespace app::run
