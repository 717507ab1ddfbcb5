/*
 * Loads a scenario from a JSON file and applies its starting state to the app. ScenarioFile::read
 * parses the file, checks the top-level keys and copies seed, frame time and screen size into
 * fields; the document itself is kept whole. A fault in the file is thrown as Malformed. prepare
 * runs on the result and relies on the checks made while reading.
 */
#include "app/script/scenario.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "app/host/bridge.h"
#include "app/script/steps.h"
#include "engine/content/json_file.h"

namespace app::script {
namespace {

using engine::Value;

[[noreturn]] void bad(const std::string& reason) {
  throw Malformed{"file", reason};
}

// Read with the content files' limits: a size cap, and a nesting cap that keeps every walk of the
// document afterwards (value substitution, comparison, printing) from running out of stack.
Value parseFile(const std::filesystem::path& file) {
  engine::content::ProblemList problems;
  std::optional<Value> doc = engine::content::readJsonFile(file, file.string(), problems);
  if (doc) return *doc;
  // Only the first problem is reported; the list must hold at least one when no document comes
  // back.
  const engine::content::Problem& p = problems.all().front();
  // Told apart by the reader's message text, so if that wording changes, an unreadable file would
  // be reported as bad JSON.
  if (p.reason == "no such file" || p.reason.rfind("cannot read", 0) == 0) bad("cannot be read");
  std::string where =
      p.line ? "line " + std::to_string(p.line) + ", column " + std::to_string(p.column) + ": " : "";
  bad("bad JSON: " + where + p.reason);
}

void readHeader(const Value& doc, ScenarioFile& h) {
  if (!doc.is_object()) bad("a scenario is a JSON object");
  static const char* const known[] = {"scene",    "seed", "frameTime", "screen",
                                      "settings", "save", "steps",     "note"};
  // Unknown keys are refused, so a misspelt optional key such as "seeds" is an error instead of
  // being ignored.
  for (auto& [key, v] : doc.items())
    if (std::find(std::begin(known), std::end(known), key) == std::end(known))
      bad("unknown key \"" + key + "\"");
  for (const char* key : {"scene", "steps"})
    if (!doc.contains(key)) bad(std::string("missing \"") + key + "\"");
  if (!doc["steps"].is_array()) bad("\"steps\" is an array");
  if (!doc["scene"].is_string() && !doc["scene"].is_object())
    bad("\"scene\" is a scene name or an inline scene file");
  if (doc.contains("seed")) {
    if (!doc["seed"].is_number_unsigned()) bad("\"seed\" is a whole number, 0 or more");
    h.seed = doc["seed"].get<uint64_t>();
  }
  if (doc.contains("frameTime")) {
    if (!doc["frameTime"].is_number()) bad("\"frameTime\" is a number of seconds");
    h.frameTime = doc["frameTime"].get<double>();
    // Put as a negated range, so that a value that compares false with everything is refused as
    // well.
    if (!(h.frameTime > 0 && h.frameTime <= 1)) bad("\"frameTime\" is more than 0 and at most 1 second");
  }
  if (doc.contains("screen")) {
    const Value& sc = doc["screen"];
    auto side = [](const Value& v) {
      return v.is_number_integer() && v.get<int64_t>() > 0 && v.get<int64_t>() <= 16384;
    };
    if (!sc.is_array() || sc.size() != 2 || !side(sc[0]) || !side(sc[1]))
      bad("\"screen\" is [width, height] in pixels (1 to 16384)");
    h.screenWidth = sc[0].get<int>();
    h.screenHeight = sc[1].get<int>();
  }
  if (doc.contains("settings")) {
    if (!doc["settings"].is_object()) bad("\"settings\" is an object of integers");
    // Checked here because prepare converts each setting to int without looking at its type.
    for (auto& [k, v] : doc["settings"].items())
      if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
        bad("setting \"" + k + "\" is not an integer");
  }
}

}  // namespace

ScenarioFile ScenarioFile::read(const std::filesystem::path& file) {
  ScenarioFile h;
  h.file = file;
  h.doc = parseFile(file);
  readHeader(h.doc, h);
  return h;
}

// Settings are written before the save, so they are already in place if writing the save fails and
// throws.
void ScenarioFile::prepare(engine::App& app) const {
  if (doc.contains("settings"))
    for (auto& [k, v] : doc["settings"].items()) app.settings().setInt(k, v.get<int>());
  std::string error;
  if (doc.contains("save") && !host::writeSave(app, doc["save"], &error)) bad("save: " + error);
}

}  // namespace app::script
