/*
 * Adds up the counts of the files one after another; a malformed file does not stop the later
 * ones, and its code 2 outranks the 1 of failed expectations.
 */
#include "app/run/run.h"

#include <iostream>

#include "app/run/scenario.h"

namespace app {

int runScenarios(const RunOptions& options) {
  int passed = 0, failed = 0;
  bool malformed = false;
  for (const auto& file : options.files) {
    run::FileResult r = run::runScenarioFile(file, {options.contentDir, options.dataDir, options.trace});
    passed += r.passed;
    failed += r.failed;
    malformed |= r.malformed;
  }
  std::cout << passed << " passed, " << failed << " failed" << std::endl;
  return malformed ? 2 : (failed ? 1 : 0);
}

}  // namespace app
