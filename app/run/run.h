#pragma once
// `shamble run`: plays scenario files headless, frame by frame, and checks their expectations.
#include <filesystem>
#include <vector>

namespace app {

struct RunOptions {
  std::vector<std::filesystem::path> files;
  std::filesystem::path contentDir;
  /// Persistent data folder; empty: a fresh temporary folder for each file (never the player's own).
  std::filesystem::path dataDir;
  bool trace = false;
};

/// Runs every file in order; prints failed expectations and, last, "N passed, M failed".
/// Returns 0 when nothing failed, 1 when an expectation failed, 2 when a file is malformed.
int runScenarios(const RunOptions& options);

}  // namespace app
