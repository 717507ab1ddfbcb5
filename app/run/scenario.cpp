/*
 * Reads a scenario file, checks its header and plays it against a new app, giving back counts and
 * a malformed flag. ScenarioFile::read parses the JSON and validates it before any app exists, so
 * later code can convert header values without checking their types again. play then makes the
 * app, applies settings and save through prepare, loads the scene and runs the steps. Problems
 * travel as Malformed exceptions up to runScenarioFile, which prints them and does not let them
 * reach its caller.
 */
#include "app/run/scenario.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/host/bridge.h"
#include "app/host/host.h"
#include "app/host/scratch_folder.h"
#include "app/run/steps.h"

namespace app::run {
namespace {

using engine::Value;

// Being noreturn lets parseFile end in a call to it without a return value.
[[noreturn]] void bad(const std::string& reason) {
  throw Malformed{"file", reason};
}

Value parseFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) bad("cannot be read");
  std::stringstream text;
  // An empty file leaves the text empty, which the parser rejects, so it is reported as bad JSON.
  text << in.rdbuf();
  try {
    return Value::parse(text.str());
  } catch (const Value::parse_error& e) {
    bad(std::string("bad JSON: ") + e.what());
  }
}

// Checks run from the outside in: the object itself, its key names, the required keys, then the
// type and range of each value. A key that is absent leaves its field in h untouched, so the
// defaults set there stand.
void readHeader(const Value& doc, ScenarioFile& h) {
  if (!doc.is_object()) bad("a scenario is a JSON object");
  static const char* const known[] = {"scene",    "seed", "frameTime", "screen",
                                      "settings", "save", "steps",     "note"};
  // Refusing unknown keys turns a misspelling such as "frametime" into an error instead of a
  // silently used default.
  for (auto& [key, v] : doc.items())
    if (std::find(std::begin(known), std::end(known), key) == std::end(known))
      bad("unknown key \"" + key + "\"");
  for (const char* key : {"scene", "steps"})
    if (!doc.contains(key)) bad(std::string("missing \"") + key + "\"");
  if (!doc["steps"].is_array()) bad("\"steps\" is an array");
  if (!doc["scene"].is_string() && !doc["scene"].is_object())
    bad("\"scene\" is a scene name or an inline scene file");
  if (doc.contains("seed")) {
    // The parser stores 7 as unsigned but -7 as signed and 7.0 as a float, so only the first is
    // accepted.
    if (!doc["seed"].is_number_unsigned()) bad("\"seed\" is a whole number, 0 or more");
    h.seed = doc["seed"].get<uint64_t>();
  }
  if (doc.contains("frameTime")) {
    if (!doc["frameTime"].is_number()) bad("\"frameTime\" is a number of seconds");
    h.frameTime = doc["frameTime"].get<double>();
    if (!(h.frameTime > 0 && h.frameTime <= 1)) bad("\"frameTime\" is more than 0 and at most 1 second");
  }
  if (doc.contains("screen")) {
    const Value& sc = doc["screen"];
    // The integer test comes first, so 1920.5 is refused rather than cut to 1920. The upper bound
    // also guarantees that the get<int> calls below fit.
    auto side = [](const Value& v) {
      return v.is_number_integer() && v.get<int64_t>() > 0 && v.get<int64_t>() <= 16384;
    };
    if (!sc.is_array() || sc.size() != 2 || !side(sc[0]) || !side(sc[1]))
      bad("\"screen\" is [width, height] in pixels (1 to 16384)");
    h.screenWidth = sc[0].get<int>();
    h.screenHeight = sc[1].get<int>();
  }
  if (doc.contains("settings")) {
    // prepare reads these values as int, so the range is checked here: 2147483647 is accepted,
    // 2147483648 is one too many.
    if (!doc["settings"].is_object()) bad("\"settings\" is an object of integers");
    for (auto& [k, v] : doc["settings"].items())
      if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
        bad("setting \"" + k + "\" is not an integer");
  }
}

void play(const std::filesystem::path& file, const FileOptions& options, Tally& tally) {
  ScenarioFile h = ScenarioFile::read(file);

  // Must outlive the app, which is declared further down and therefore destroyed first.
  host::ScratchFolder temp;
  if (options.dataDir.empty() && temp.path().empty()) bad("cannot make a temporary data folder");
  engine::AppConfig config;
  config.dataDir = options.dataDir.empty() ? temp.path() : options.dataDir;
  config.seed = h.seed;
  if (h.screenWidth) {
    config.screenWidth = h.screenWidth;
    config.screenHeight = h.screenHeight;
  }
  std::string error;
  std::unique_ptr<engine::App> app = host::makeApp(config, options.contentDir, &error);
  if (!app) bad(error);
  if (options.trace) {
    // The temporary folder's name changes from run to run; the trace must not.
    std::string folder = options.dataDir.empty() ? temp.path().string() : std::string();
    // The folder is captured by value because the sink outlives this block. With a given data
    // folder it is empty, and lines are printed unchanged.
    app->setTraceSink([folder](std::string line) {
      if (!folder.empty())
        for (size_t at; (at = line.find(folder)) != std::string::npos;)
          line.replace(at, folder.size(), "<data>");
      std::cout << line << "\n";
    });
  }
  // Runs after the sink is set, so anything traced during preparation is printed too, and before
  // the scene loads, so the scene starts with the settings and save in place.
  h.prepare(*app);

  StepPlayer player(file.string(), *app, h.frameTime);
  // Loading fills the player's id map, which the steps need to resolve #id. Trailing newlines are
  // cut from the error so that the report stays on one line.
  if (!host::loadScene(*app, h.scene(), player.ids(), &error)) {
    while (!error.empty() && error.back() == '\n') error.pop_back();
    throw Malformed{"scene", error};
  }
  player.run(h.steps(), tally);
}

}  // namespace

ScenarioFile ScenarioFile::read(const std::filesystem::path& file) {
  ScenarioFile h;
  h.file = file;
  h.doc = parseFile(file);
  readHeader(h.doc, h);
  return h;
}

// Expects a doc that readHeader has accepted. A save that cannot be written throws, so the scene
// is never loaded and no step runs.
void ScenarioFile::prepare(engine::App& app) const {
  if (doc.contains("settings"))
    for (auto& [k, v] : doc["settings"].items()) app.settings().setInt(k, v.get<int>());
  std::string error;
  if (doc.contains("save") && !host::writeSave(app, doc["save"], &error)) bad("save: " + error);
}

FileResult runScenarioFile(const std::filesystem::path& file, const FileOptions& options) {
  FileResult result;
  // Lives outside the try, so a file that breaks off at a later step still reports the
  // expectations counted before it.
  Tally tally;
  try {
    play(file, options, tally);
  } catch (const Malformed& m) {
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

}  // namespace app::run
