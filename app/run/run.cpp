/*
 * Plays scenario files one after another and turns the outcome into printed lines and an exit
 * code. runScenarios hands each file to runScenarioFile, which catches what play throws, so one
 * bad file does not stop those after it. play makes a new app for each file and depends on its
 * order: read the file, make the app, prepare it, load the scene, and only then run the steps.
 */
#include "app/run/run.h"

#include <cstdlib>
#include <iostream>

#include "app/host/bridge.h"
#include "app/host/host.h"
#include "app/host/scratch_folder.h"
#include "app/script/scenario.h"
#include "app/script/steps.h"

namespace app {
namespace {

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

void play(const std::filesystem::path& file, const FileOptions& options, script::Tally& tally) {
  script::ScenarioFile h = script::ScenarioFile::read(file);

  // Declared before the app, so it is destroyed after it and outlives the app working in the
  // folder.
  host::ScratchFolder temp;
  if (options.dataDir.empty() && temp.path().empty())
    throw script::Malformed{"file", "cannot make a temporary data folder"};
  engine::AppConfig config;
  config.dataDir = options.dataDir.empty() ? temp.path() : options.dataDir;
  config.seed = h.seed;
  // A width of 0 leaves both sides of the config at their defaults.
  if (h.screenWidth) {
    config.screenWidth = h.screenWidth;
    config.screenHeight = h.screenHeight;
  }
  std::string error;
  std::unique_ptr<engine::App> app = host::makeApp(config, options.contentDir, &error);
  if (!app) throw script::Malformed{"file", error};
  // What the app said as it opened its data folder (another game on it, a damaged settings store).
  if (!options.dataDir.empty())
    for (const std::string& line : app->logLines()) std::cerr << file.string() << ": " << line << "\n";
  if (options.trace) {
    // The temporary folder's name changes from run to run; the trace must not.
    std::string folder = options.dataDir.empty() ? temp.path().string() : std::string();
    // Each find starts again at the front of the line, so repeated mentions are replaced too. An
    // empty folder must skip the loop: an empty string is found in any line, and the loop would
    // never end.
    app->setTraceSink([folder](std::string line) {
      if (!folder.empty())
        for (size_t at; (at = line.find(folder)) != std::string::npos;)
          line.replace(at, folder.size(), "<data>");
      std::cout << line << "\n";
    });
  }
  h.prepare(*app);

  script::StepPlayer player(file.string(), *app, h.frameTime);
  if (!host::loadScene(*app, h.scene(), player.ids(), &error)) {
    while (!error.empty() && error.back() == '\n') error.pop_back();
    throw script::Malformed{"scene", error};
  }
  player.run(h.steps(), tally);
  // A file that checks nothing would pass whatever the game did.
  if (tally.passed + tally.failed == 0)
    throw script::Malformed{"file", "checks nothing: a scenario needs an \"expect\" or \"until\" step"};
}

FileResult runScenarioFile(const std::filesystem::path& file, const FileOptions& options) {
  FileResult result;
  // Kept outside the try, so expectations counted before a throw still reach the result.
  script::Tally tally;
  try {
    play(file, options, tally);
  } catch (const script::Malformed& m) {
    std::cout << file.string() << ": " << m.where << ": " << m.reason << "\n";
    result.malformed = true;
  } catch (const std::exception& e) {
    std::cout << file.string() << ": file: cannot be played: " << e.what() << "\n";
    result.malformed = true;
  }
  result.passed = tally.passed;
  result.failed = tally.failed;
  return result;
}

}  // namespace

int runScenarios(const RunOptions& options) {
  int passed = 0, failed = 0;
  bool malformed = false;
  for (const auto& file : options.files) {
    FileResult r = runScenarioFile(file, {options.contentDir, options.dataDir, options.trace});
    passed += r.passed;
    failed += r.failed;
    malformed |= r.malformed;
  }
  std::cout << passed << " passed, " << failed << " failed" << std::endl;
  // Malformed outranks failed: one malformed file and three failed expectations give 2, not 1.
  return malformed ? 2 : (failed ? 1 : 0);
}

}  // namespace app
