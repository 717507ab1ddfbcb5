/*
 * Exercises the controller parser from three sides. The shared character sample is parsed and the
 * resulting definition inspected field by field. A small valid document is then damaged in one way
 * at a time, and each damaged copy must fail with a message holding the given text. Last, files
 * written to a temporary directory go through loadControllerFile, which adds the failures that
 * arise before there is a document to check: bad syntax and an unreadable file.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/anim/controller_parse.h"
#include "sample_controllers.h"

namespace engine::anim {
namespace {

using nlohmann::json;

// test::load records a test failure and returns null when the text does not parse, so the ASSERT
// on the pointer has to come before any use of it. The indices below follow the order of
// declaration in kCharacter.
TEST(ControllerParse, ReadsParametersLayersStatesAndTargets) {
  auto c = test::load(test::kCharacter);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name, "Character");
  ASSERT_EQ(c->params.size(), 6u);
  EXPECT_EQ(c->params[c->findParam("IsDown")].type, ParamType::Trigger);
  EXPECT_FLOAT_EQ(c->params[c->findParam("Speed")].defaultFloat, 0.5f);
  EXPECT_EQ(c->params[c->findParam("Mode")].defaultInt, 2);

  ASSERT_EQ(c->layers.size(), 2u);
  const LayerDef& base = c->layers[0];
  // Base gives no weight in the sample, so 1 is the default; Weapon states its 0.25.
  EXPECT_FLOAT_EQ(base.weight, 1.0f);
  EXPECT_FLOAT_EQ(c->layers[1].weight, 0.25f);
  // The default state is held as an index into the layer's states, although the document gives it
  // by name.
  EXPECT_EQ(base.states[base.defaultState].name, "Idle");
  EXPECT_EQ(c->layers[1].defaultState, 0);  // first state when none is named
  EXPECT_EQ(base.states[1].speed, 2.0f);
  // This is Down, which has no "loop" key: a state plays once unless the document says otherwise.
  EXPECT_FALSE(base.states[2].loop);
  // A "from" of "*" is stored as the marker kAnyState instead of a state index.
  EXPECT_EQ(base.transitions[0].from, TransitionDef::kAnyState);
  EXPECT_FALSE(base.transitions[0].exitTime.has_value());
  // The transition from Settle to Hold, the only one in the sample with an exit time; the others
  // leave the optional empty.
  EXPECT_FLOAT_EQ(*c->layers[1].transitions[2].exitTime, 0.75f);

  // Two targets, each listed once, with the channels some state writes.
  ASSERT_EQ(c->targets.size(), 2u);
  // Body is animated by Idle in layer 0 and by reload in layer 1, yet it gets a single entry. Both
  // write position only, so its rotation flag stays false.
  EXPECT_EQ(c->targets[0].path, "Body");
  EXPECT_TRUE(c->targets[0].position);
  EXPECT_FALSE(c->targets[0].rotation);
  EXPECT_EQ(c->targets[1].path, "Body/Leg");
  EXPECT_TRUE(c->targets[1].rotation);
  // Rotation keys are stored as the rotation the Euler degrees describe.
  EXPECT_NEAR(c->layers[0].states[1].tracks[0].rotation[1].value.eulerAngles().x, 90.0f, 1e-3f);
}

// Each case breaks a small valid controller in one place; the error must name the file and the place.
struct BadCase {
  const char* what;
  // Edits the copy of the valid document that it is handed, in place.
  std::function<void(json&)> breakIt;
  // Looked for anywhere in the message, so it may leave out the file name, the start of the path
  // or the end of the reason.
  const char* expected;
};

TEST(ControllerParse, ReportsFileAndPlaceOfEachProblem) {
  // The cases address this document by index, so reordering its parameters, states or keys changes
  // what they break. Arm's second key sits at time 1, exactly the length of state A, which is
  // still accepted; the case that moves it to 2 is not.
  const json valid = json::parse(R"({
    "parameters": [{"name": "Go", "type": "bool"}, {"name": "Hit", "type": "trigger"}, {"name": "N", "type": "int"}],
    "layers": [{"name": "Base", "states": [
        {"name": "A", "length": 1, "tracks": [{"target": "Arm", "position": [[0, 0, 0, 0], [1, 1, 0, 0]]}]},
        {"name": "B"}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Go"}]}]}]
  })");
  // The huge numbers fall into two groups. 1e39 is beyond the largest float (about 3.4e38) and is
  // refused as not finite. 1e30 fits a float, so it is the upper limit of each field that must
  // catch it; the message prints the nearest float, hence the long run of digits.
  const std::vector<BadCase> cases = {
      {"no layers", [](json& j) { j.erase("layers"); }, "f.json: layers: missing"},
      {"empty layers", [](json& j) { j["layers"] = json::array(); },
       "f.json: layers: a controller needs at least one layer"},
      {"misspelt key", [](json& j) { j["layers"][0]["states"][0]["lenght"] = 2; },
       "f.json: layers[0].states[0].lenght: unknown key"},
      {"zero length", [](json& j) { j["layers"][0]["states"][1]["length"] = 0; },
       "f.json: layers[0].states[1].length: must be greater than 0"},
      {"length as text", [](json& j) { j["layers"][0]["states"][1]["length"] = "1"; },
       "layers[0].states[1].length: must be a number"},
      {"negative speed", [](json& j) { j["layers"][0]["states"][1]["speed"] = -1; },
       "states[1].speed: must not be negative"},
      {"weight above 1", [](json& j) { j["layers"][0]["weight"] = 1.5; },
       "layers[0].weight: must lie in [0, 1]"},
      {"duplicate state", [](json& j) { j["layers"][0]["states"][1]["name"] = "A"; },
       "layers[0].states[1].name: state \"A\" is declared twice"},
      {"duplicate parameter", [](json& j) { j["parameters"][1]["name"] = "Go"; },
       "parameters[1].name: parameter \"Go\""},
      {"unknown parameter type", [](json& j) { j["parameters"][0]["type"] = "boolean"; },
       "parameters[0].type: unknown parameter type \"boolean\""},
      {"trigger default", [](json& j) { j["parameters"][1]["default"] = true; },
       "parameters[1].default: a trigger has no"},
      {"int default 1.5", [](json& j) { j["parameters"][2]["default"] = 1.5; },
       "parameters[2].default: must be a whole"},
      {"int default too big", [](json& j) { j["parameters"][2]["default"] = 1LL << 40; },
       "parameters[2].default: must be a whole"},
      {"unknown target state", [](json& j) { j["layers"][0]["transitions"][0]["to"] = "C"; },
       "layers[0].transitions[0].to: the layer has no state \"C\""},
      {"unknown default state", [](json& j) { j["layers"][0]["defaultState"] = "Z"; },
       "layers[0].defaultState: the layer"},
      {"undeclared parameter",
       [](json& j) { j["layers"][0]["transitions"][0]["conditions"][0]["param"] = "Run"; },
       "transitions[0].conditions[0].param: no parameter \"Run\""},
      {"bool compared gt", [](json& j) { j["layers"][0]["transitions"][0]["conditions"][0]["op"] = "gt"; },
       "conditions[0].op: a bool condition"},
      {"int eq with fraction",
       [](json& j) {
         // Replaces the whole condition, because the original tests Go, a bool; N is the int
         // parameter.
         j["layers"][0]["transitions"][0]["conditions"][0] = {{"param", "N"}, {"op", "eq"}, {"value", 0.5}};
       },
       "conditions[0].value: must be a whole number"},
      {"always true transition", [](json& j) { j["layers"][0]["transitions"][0].erase("conditions"); },
       "layers[0].transitions[0]: needs conditions or an exit time"},
      {"negative key time",
       [](json& j) { j["layers"][0]["states"][0]["tracks"][0]["position"][1][0] = -0.5; },
       "tracks[0].position[1]: key time must not be negative"},
      {"keys backwards",
       [](json& j) {
         // Both times stay within the state's length of 1, so their order is the only thing wrong.
         j["layers"][0]["states"][0]["tracks"][0]["position"][0][0] = 0.8;
         j["layers"][0]["states"][0]["tracks"][0]["position"][1][0] = 0.5;
       },
       "tracks[0].position[1]: key times must not go backwards"},
      {"key past the length", [](json& j) { j["layers"][0]["states"][0]["tracks"][0]["position"][1][0] = 2; },
       "tracks[0].position[1]: key time 2"},
      {"short key",
       [](json& j) {
         j["layers"][0]["states"][0]["tracks"][0]["position"][0] = {0, 1};
       },
       "tracks[0].position[0]: a key is [time, x, y, z]"},
      {"bad path", [](json& j) { j["layers"][0]["states"][0]["tracks"][0]["target"] = "Arm/"; },
       "tracks[0].target: a path"},
      {"track with no keys", [](json& j) { j["layers"][0]["states"][0]["tracks"][0].erase("position"); },
       "tracks[0]: needs a position or a rotation"},
      {"self flag on a state transition",
       [](json& j) { j["layers"][0]["transitions"][0]["canTransitionToSelf"] = true; },
       "transitions[0].canTransitionToSelf: only for transitions from \"*\""},
      {"not an object", [](json& j) { j = json::array(); }, "f.json: document: must be an object"},
      // Numbers no controller can mean.
      {"length past a float", [](json& j) { j["layers"][0]["states"][1]["length"] = 1e39; },
       "states[1].length: must be a finite number"},
      {"length of 1e30", [](json& j) { j["layers"][0]["states"][1]["length"] = 1e30; },
       "states[1].length: 1000000015047466219876688855040.000000 is more than an hour"},
      {"speed of 1e30", [](json& j) { j["layers"][0]["states"][1]["speed"] = 1e30; },
       "states[1].speed: 1000000015047466219876688855040.000000 is more than a hundred times"},
      {"exit time of 1e30", [](json& j) { j["layers"][0]["transitions"][0]["exitTime"] = 1e30; },
       "transitions[0].exitTime: 1000000015047466219876688855040.000000 is more than a hundred plays"},
      {"negative exit time", [](json& j) { j["layers"][0]["transitions"][0]["exitTime"] = -1; },
       "transitions[0].exitTime: must not be negative"},
      {"key position of 1e30",
       [](json& j) { j["layers"][0]["states"][0]["tracks"][0]["position"][1][2] = 1e30; },
       "tracks[0].position[1][2]: a key value lies within"},
      {"key rotation of -1e30",
       [](json& j) {
         // The outer braces are the list of keys and the inner ones a single key, so the bad
         // number is at [0][1].
         j["layers"][0]["states"][0]["tracks"][0]["rotation"] = {{0, -1e30, 0, 0}};
       },
       "tracks[0].rotation[0][1]: a key value lies within"},
      {"float default past a float",
       [](json& j) {
         // Appended after the three existing parameters, hence index 3. The value is finite as a
         // double but not as a float.
         j["parameters"].push_back({{"name", "F"}, {"type", "float"}, {"default", -1e300}});
       },
       "parameters[3].default: must be a finite number"},
  };
  // The undamaged document must parse first; otherwise a case could fail for a reason unrelated to
  // its own edit.
  ASSERT_TRUE(parseController(valid, "f", "f.json")) << parseController(valid, "f", "f.json").error();
  for (const BadCase& c : cases) {
    // A fresh copy for each case keeps the edits from piling up.
    json doc = valid;
    c.breakIt(doc);
    ControllerLoad r = parseController(doc, "f", "f.json");
    EXPECT_FALSE(r) << c.what;
    EXPECT_NE(r.error().find(c.expected), std::string::npos) << c.what << ": got \"" << r.error() << "\"";
  }
}

TEST(ControllerParse, FileErrorsNameTheFile) {
  // The process id keeps test processes running at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("anim_parse_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto broken = dir / "Broken.json";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is read back. The doubled comma is on the third line of the text, the line the
  // message must name.
  std::ofstream(broken) << "{\n  \"layers\": [\n    {\"name\": \"Base\",, }\n]}";
  ControllerLoad syntax = loadControllerFile(broken);
  EXPECT_FALSE(syntax);
  EXPECT_NE(syntax.error().find("Broken.json: "), std::string::npos) << syntax.error();
  EXPECT_NE(syntax.error().find("line 3"), std::string::npos) << syntax.error();

  // No H.json exists on disk: the name only labels the error. 4E420 is too large even for a
  // double, so reading the number fails before the weight's range could be checked.
  ControllerLoad huge =
      parseControllerText(R"({"layers": [{"name": "Base", "weight": 4E420, "states": []}]})", "H", "H.json");
  EXPECT_NE(huge.error().find("H.json: number overflow"), std::string::npos) << huge.error();

  ControllerLoad missing = loadControllerFile(dir / "Nowhere.json");
  EXPECT_NE(missing.error().find("Nowhere.json: cannot be read"), std::string::npos) << missing.error();

  // About the least a controller can hold: one layer with one state, and no parameters, length or
  // transitions. The document carries no name of its own, so "Zombie" can only come from the
  // file's stem.
  auto good = dir / "Zombie.json";
  std::ofstream(good) << R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";
  ControllerLoad ok = loadControllerFile(good);
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_EQ((*ok)->name, "Zombie");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::anim
