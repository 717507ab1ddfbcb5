// Broken scene and template files, and the exact messages the checker and the loader give for them.
#include <map>

#include "engine/content/json_file.h"
#include "probe.h"

namespace engine::content::testing {
namespace {

// Runs a table of faulty scene and template files through a real load and build, and compares the
// problem lines with the expected ones word for word. Each Case holds the text of one scene,
// further files and the lines they must give; the helpers nested, deepObjects and scene produce
// the repetitive JSON. The table test writes a case's files, constructs Loaded from the folder,
// builds scene "S" and then checks both the lines and that the world stayed empty. Separate tests
// cover the build list, the formatting of a Problem, an oversized file and scene names that lead
// to no usable file.
struct Case {
  // Put into the trace of the table test, so a failure shows which case it belongs to; it has no
  // effect on the result.
  const char* what;
  // An empty text combined with an empty `extra` still writes the file, with zero bytes in it. The
  // "empty file" case depends on that.
  std::string scene;                         // scenes/S.json ("" for none)
  // Keyed by path relative to the content folder, such as "templates/T.json". The map writes them
  // in path order, not in the order of the table, which is harmless because loading starts after
  // the last write.
  std::map<std::string, std::string> extra;  // more files
  std::vector<std::string> expected;
};

// Puts `depth` empty arrays inside one another in "objects". The file's own '{' and '[' are levels
// 1 and 2, so the total is depth + 2. With 200, the '[' of "objects" stands in column 26 and level
// n in column 24 + n; level 129, the first one over the limit of 128, is therefore in column 153,
// the position in the expected message.
std::string nested(int depth) {
  std::string s = R"({"name": "S", "objects": [)";
  for (int i = 0; i < depth; ++i) s += "[";
  for (int i = 0; i < depth; ++i) s += "]";
  return s + "]}";
}

// Makes a chain of `depth` objects named "o" with a "leaf" at the bottom. Each "o" adds two JSON
// levels, its '{' and the '[' of its children, so 50 of them give 2 + 100 + 1 = 103 levels. That
// stays under the limit of 128 levels for any JSON, so the case reaches the separate limit of 48
// nested objects. A depth above 62 would run into the JSON limit first.
std::string deepObjects(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"name": "o", "children": [)";
  // The innermost "children" array holds this object, so the chain is depth + 1 objects long.
  s += R"({"name": "leaf"})";
  for (int i = 0; i < depth; ++i) s += "]}";
  return R"({"name": "S", "objects": [)" + s + "]}";
}

// Wraps a comma-separated list of root objects in a scene whose name agrees with scenes/S.json;
// any other name would add a problem of its own to every case that uses it. The text goes in
// unchecked, so a case can put malformed objects here.
std::string scene(const std::string& objects) {
  return R"({"name": "S", "objects": [)" + objects + "]}";
}

// The table is built on the first call and lives until the program ends, so the reference handed
// out stays valid.
const std::vector<Case>& cases() {
  // Most cases carry a single fault, so that one line is expected. In the case with brackets
  // inside a string, the note starts with an escaped backslash and an escaped quote; a scan that
  // took that quote for the end of the string would count the 200 brackets after it and report
  // nesting instead of the unknown component. In the case of parents naming each other, A's move
  // under b/C is accepted first, so the fault is reported on B, whose target "a" by then stands
  // inside B.
  static const std::vector<Case> all = {
      // JSON and the file's own shape
      {"syntax error with its line",
       "{\n  \"name\": \"S\",\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
       {},
       {"scenes/S.json:4:18: syntax error while parsing object key - unexpected '}'; expected string "
        "literal"}},
      {"empty file",
       "",
       {},
       {"scenes/S.json:1:1: syntax error while parsing value - unexpected end of input; expected '[', '{', "
        "or a literal"}},
      {"absurd nesting", nested(200), {}, {"scenes/S.json:1:153: nesting deeper than 128 levels"}},
      {"brackets inside strings, after escaped quotes too, are no nesting",
       scene(R"({"name": "A", "components": [{"type": "Nope", "note": "\\\" )" + std::string(200, '[') +
             R"( \""}]})"),
       {},
       {"scenes/S.json: A: Nope: unknown component \"Nope\""}},
      {"not an object",
       "[1]",
       {},
       {"scenes/S.json: a scene file is an object {\"name\": ..., \"objects\": [...]}, got an array of 1"}},
      {"no objects",
       R"({"name": "S"})",
       {},
       {"scenes/S.json: objects: a scene needs its \"objects\" (an array, may be empty)"}},
      {"unknown top key and wrong name",
       R"({"name": "T", "objects": [], "lights": 1})",
       {},
       {"scenes/S.json: lights: unknown key \"lights\"",
        "scenes/S.json: name: the scene calls itself \"T\"; its file name says \"S\""}},
      // objects
      {"object without a name",
       scene(R"({"tag": "x"})"),
       {},
       {"scenes/S.json: objects[0]: name: an object needs a name"}},
      {"misspelt key",
       scene(R"({"name": "A", "positon": [1, 2, 3]})"),
       {},
       {"scenes/S.json: A: positon: unknown key \"positon\""}},
      {"short vector",
       scene(R"({"name": "A", "position": [1, 2]})"),
       {},
       {"scenes/S.json: A: position: expected [x, y, z] of numbers within +-1e9, got an array of 2"}},
      {"layer out of range",
       scene(R"({"name": "A", "layer": 40})"),
       {},
       {"scenes/S.json: A: layer: expected a layer number from 0 to 31, got an integer"}},
      {"active not a boolean",
       scene(R"({"name": "A", "active": 1})"),
       {},
       {"scenes/S.json: A: active: expected a boolean, got an integer"}},
      {"slash in a name",
       scene(R"({"name": "A/B"})"),
       {},
       {"scenes/S.json: objects[0]: name: a name may not contain '/' (paths use it between names)"}},
      {"duplicate ids",
       scene(R"({"name": "A", "id": "x"}, {"name": "B", "id": "x"})"),
       {},
       {"scenes/S.json: B: id: duplicate id \"x\" (also on A)"}},
      {"children not an array",
       scene(R"({"name": "A", "children": {}})"),
       {},
       {"scenes/S.json: A: children: expected an array of objects, got an object"}},
      {"absurd hierarchy",
       deepObjects(50),
       {},
       {"scenes/S.json: "
        "o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o/o: "
        "children: objects nested deeper than 48 levels"}},
      // roots standing under other objects of the file
      {"parent naming no id",
       scene(R"({"name": "A", "parent": "b"})"),
       {},
       {"scenes/S.json: A: parent: no object with id \"b\" in this file"}},
      {"parent naming no child",
       scene(R"({"name": "A", "parent": "b/Arm"}, {"name": "B", "id": "b"})"),
       {},
       {"scenes/S.json: A: parent: object \"B\" (id \"b\") has no child \"Arm\""}},
      {"parent naming no child of an instance",
       scene(R"({"name": "A", "parent": "t/Game"}, {"template": "T", "id": "t"})"),
       {{"templates/T.json", R"({"name": "T", "children": [{"name": "Player"}]})"}},
       {"scenes/S.json: A: parent: object \"T\" (id \"t\") has no child \"Game\""}},
      {"parent the object itself",
       scene(R"({"name": "A", "id": "a", "parent": "a"})"),
       {},
       {"scenes/S.json: A: parent: \"a\" is this object itself"}},
      {"parent inside the object",
       scene(R"({"name": "A", "id": "a", "parent": "a/Arm", "children": [{"name": "Arm"}]})"),
       {},
       {"scenes/S.json: A: parent: \"a/Arm\" is inside this object"}},
      {"parent inside the instance",
       scene(R"({"template": "T", "id": "t", "parent": "t/Game"})"),
       {{"templates/T.json", R"({"name": "T", "children": [{"name": "Game"}]})"}},
       {"scenes/S.json: T: parent: \"t/Game\" is inside this object"}},
      {"parents naming each other",
       scene(
           R"({"name": "A", "id": "a", "parent": "b/C"}, {"name": "B", "id": "b", "parent": "a", "children": [{"name": "C"}]})"),
       {},
       {"scenes/S.json: B: parent: \"a\" is inside this object (A stands there by its own \"parent\")"}},
      {"parent below the root",
       scene(R"({"name": "A", "id": "a"}, {"name": "B", "children": [{"name": "C", "parent": "a"}]})"),
       {},
       {"scenes/S.json: B/C: parent: only an object at the root of its file takes a \"parent\"; this one "
        "stands under B"}},
      {"parent on an instance inside a template",
       scene(R"({"template": "T"})"),
       {{"templates/T.json", R"({"name": "T", "id": "t", "children": [{"template": "U", "parent": "t"}]})"},
        {"templates/U.json", R"({"name": "U"})"}},
       {"templates/T.json: T/U: parent: only an object at the root of its file takes a \"parent\"; this one "
        "stands under T"}},
      {"parent on a template's root",
       scene(R"({"template": "T"})"),
       {{"templates/T.json", R"({"name": "T", "parent": "x"})"}},
       {"templates/T.json: T: parent: a template's root stands wherever its copies are put; it takes no "
        "\"parent\""}},
      {"parent not a path",
       scene(R"({"name": "A", "parent": 3}, {"name": "B", "parent": "b//C"}, {"name": "C", "parent": ""})"),
       {},
       {"scenes/S.json: A: parent: expected a string, got an integer",
        "scenes/S.json: B: parent: expected \"ID\" or \"ID/Child/Path\", got \"b//C\"",
        "scenes/S.json: C: parent: expected \"ID\" or \"ID/Child/Path\", got \"\""}},
      // components and fields
      {"unknown component",
       scene(R"({"name": "A", "components": [{"type": "Rigidbdy"}]})"),
       {},
       {"scenes/S.json: A: Rigidbdy: unknown component \"Rigidbdy\""}},
      {"component without type",
       scene(R"({"name": "A", "components": [{"speed": 1}]})"),
       {},
       {"scenes/S.json: A: components[0]: a component needs its class in \"type\""}},
      {"transform as a component",
       scene(R"({"name": "A", "components": [{"type": "Transform"}]})"),
       {},
       {"scenes/S.json: A: Transform: every object has a Transform; set \"position\", \"rotation\" and "
        "\"scale\" on the object"}},
      {"abstract component",
       scene(R"({"name": "A", "components": [{"type": "Shape"}]})"),
       {},
       {"scenes/S.json: A: Shape: \"Shape\" is an abstract class; name a concrete one"}},
      {"unknown field",
       scene(R"({"name": "A", "components": [{"type": "Probe", "sped": 1}]})"),
       {},
       {"scenes/S.json: A: Probe.sped: unknown field"}},
      {"private field",
       scene(R"({"name": "A", "components": [{"type": "Probe", "secret": 1}]})"),
       {},
       {"scenes/S.json: A: Probe.secret: not a designer-set field (it is private to the code)"}},
      {"read-only property",
       scene(R"({"name": "A", "components": [{"type": "Probe", "awakeCalls": 1}]})"),
       {},
       {"scenes/S.json: A: Probe.awakeCalls: read-only"}},
      {"wrong type",
       scene(
           R"({"name": "A", "components": [{"type": "Probe", "speed": "fast", "flag": 1, "offset": [1, "a", 0]}]})"),
       {},
       {"scenes/S.json: A: Probe.flag: expected a boolean, got an integer",
        "scenes/S.json: A: Probe.offset: expected [x, y, z] of numbers",
        "scenes/S.json: A: Probe.speed: expected a number, got a string"}},
      {"short out of range",
       scene(R"({"name": "A", "components": [{"type": "Probe", "small": 100000}]})"),
       {},
       {"scenes/S.json: A: Probe.small: short out of range: 100000"}},
      {"number no float holds",
       scene(R"({"name": "A", "components": [{"type": "Probe", "speed": 1e39}]})"),
       {},
       {"scenes/S.json: A: Probe.speed: number out of range"}},
      {"list element of the wrong type",
       scene(R"({"name": "A", "id": "a", "components": [{"type": "Probe", "peers": [{"ref": "a"}, 3]}]})"),
       {},
       {"scenes/S.json: A: Probe.peers: [1]: expected a reference to a Probe, got an integer"}},
      // references
      {"reference to no id",
       scene(R"({"name": "A", "components": [{"type": "Probe", "target": {"ref": "b"}}]})"),
       {},
       {"scenes/S.json: A: Probe.target: no object with id \"b\" in this file"}},
      {"reference to no child",
       scene(R"({"name": "A", "id": "a", "components": [{"type": "Probe", "thing": {"ref": "a/Arm"}}]})"),
       {},
       {"scenes/S.json: A: Probe.thing: object \"A\" (id \"a\") has no child \"Arm\""}},
      {"reference to the wrong kind",
       scene(R"({"name": "A", "id": "a", "components": [{"type": "Probe", "other": {"ref": "a"}}]})"),
       {},
       {"scenes/S.json: A: Probe.other: object \"A\" has no Other"}},
      {"component of the wrong kind",
       scene(
           R"({"name": "A", "id": "a", "components": [{"type": "Other"}, {"type": "Probe", "peer": {"ref": "a", "component": "Other"}}]})"),
       {},
       {"scenes/S.json: A: Probe.peer: the Other named by \"component\" is not a Probe"}},
      {"reference not a string",
       scene(R"({"name": "A", "components": [{"type": "Probe", "target": {"ref": 3}}]})"),
       {},
       {"scenes/S.json: A: Probe.target: \"ref\" takes an id (a non-empty string)"}},
      {"reference with an unknown component",
       scene(
           R"({"name": "A", "components": [{"type": "Probe", "target": {"ref": "a", "component": "Nope"}}]})"),
       {},
       {"scenes/S.json: A: Probe.target: unknown component \"Nope\""}},
      {"find of nothing",
       scene(R"({"name": "A", "components": [{"type": "Probe", "target": {"find": "tag:Player"}}]})"),
       {},
       {"scenes/S.json: A: Probe.target: find \"tag:Player\": no active object tagged \"Player\""}},
      {"find of one of several",
       scene(
           R"({"name": "A", "components": [{"type": "Other"}, {"type": "Probe", "other": {"find": "Other"}}]}, {"name": "B", "components": [{"type": "Other"}]})"),
       {},
       {"scenes/S.json: A: Probe.other: find \"Other\": 2 Other components in the scene; the path needs "
        "exactly one"}},
      {"malformed find",
       scene(R"({"name": "A", "components": [{"type": "Probe", "target": {"find": "tag:"}}]})"),
       {},
       {"scenes/S.json: A: Probe.target: malformed path \"tag:\""}},
      {"find of an unknown class",
       scene(R"({"name": "A", "components": [{"type": "Probe", "target": {"find": "Nope"}}]})"),
       {},
       {"scenes/S.json: A: Probe.target: unknown component \"Nope\""}},
      {"find of an inactive tag",
       scene(
           R"({"name": "A", "components": [{"type": "Probe", "target": {"find": "name:B"}}]}, {"name": "B", "active": false})"),
       {},
       {"scenes/S.json: A: Probe.target: find \"name:B\": no active object named \"B\""}},
      // assets
      {"missing template asset",
       scene(R"({"name": "A", "components": [{"type": "Probe", "spawn": {"template": "Nope"}}]})"),
       {},
       {"scenes/S.json: A: Probe.spawn: no template named \"Nope\" (templates/Nope.json)"}},
      {"missing picture",
       scene(R"({"name": "A", "components": [{"type": "Probe", "icon": {"sprite": "nope"}}]})"),
       {},
       {"scenes/S.json: A: Probe.icon: no picture pictures/nope.png"}},
      {"asset of the wrong kind",
       scene(R"({"name": "A", "components": [{"type": "Probe", "icon": {"texture": "x"}}]})"),
       {},
       {"scenes/S.json: A: Probe.icon: expected a sprite, got a texture"}},
      {"asset name out of the folder",
       scene(R"({"name": "A", "components": [{"type": "Probe", "icon": {"sprite": "../../etc/x"}}]})"),
       {},
       {"scenes/S.json: A: Probe.icon: sprite name \"../../etc/x\" may not contain '/', '\\' or control "
        "characters"}},
      {"damaged picture",
       scene(R"({"name": "A", "components": [{"type": "Probe", "icon": {"sprite": "junk"}}]})"),
       {{"pictures/junk.png", "not a picture"}},
       {"scenes/S.json: A: Probe.icon: pictures/junk.png: not a PNG file"}},
      {"template with problems",
       scene(R"({"name": "A", "components": [{"type": "Probe", "spawn": {"template": "T"}}]})"),
       {{"templates/T.json", R"({"name": "T", "components": [{"type": "Probe", "speed": -1}]})"}},
       {"templates/T.json: T: Probe.speed: must be positive",
        "scenes/S.json: A: Probe.spawn: template \"T\" has problems (see templates/T.json)"}},
      // instances
      {"instance of nothing",
       scene(R"({"template": "Nope", "name": "N"})"),
       {},
       {"scenes/S.json: N: template: no template named \"Nope\" (templates/Nope.json)"}},
      {"instance with children",
       scene(R"({"template": "T", "children": []})"),
       {{"templates/T.json", R"({"name": "T"})"}},
       {"scenes/S.json: T: children: an instance takes no \"children\"; change the template or use "
        "\"override\""}},
      {"instance name out of the folder",
       scene(R"({"template": "../T"})"),
       {},
       {"scenes/S.json: objects[0]: template: template name \"../T\" may not contain '/', '\\' or control "
        "characters"}},
      {"template root named otherwise",
       scene(R"({"template": "T"})"),
       {{"templates/T.json", R"({"name": "Other"})"}},
       {"templates/T.json: Other: name: a template's root is named after its file: expected \"T\", got "
        "\"Other\""}},
      {"template with a syntax error",
       scene(R"({"template": "T"})"),
       {{"templates/T.json", "{\"name\": \"T\",\n\"x\" 1}"}},
       {"templates/T.json:2:5: syntax error while parsing object separator - unexpected number literal; "
        "expected ':'",
        "scenes/S.json: T: template: template \"T\" has no usable root object"}},
      {"fault inside a template shows once, in the template",
       scene(R"({"template": "T"}, {"template": "T", "name": "T2"})"),
       {{"templates/T.json", R"({"name": "T", "components": [{"type": "Probe", "target": {"ref": "x"}}]})"}},
       {"templates/T.json: T: Probe.target: no object with id \"x\" in this file"}},
      {"a template's own fault under an override",
       scene(R"({"template": "T", "override": {"Probe": {"count": 2}}})"),
       {{"templates/T.json", R"({"name": "T", "components": [{"type": "Probe", "count": "many"}]})"}},
       {"templates/T.json: T: Probe.count: expected int, got a string"}},
      {"override with a bad value",
       scene(R"({"template": "T", "override": {"Probe": {"count": "many"}}})"),
       {{"templates/T.json", R"({"name": "T", "components": [{"type": "Probe"}]})"}},
       {"scenes/S.json: T: Probe.count: expected int, got a string"}},
      // the components' own checks, in the scene's terms
      {"component's own check",
       scene(R"({"name": "A", "components": [{"type": "Probe", "speed": 0, "label": "bad"}]})"),
       {},
       {"scenes/S.json: A: Probe.speed: must be positive",
        "scenes/S.json: A: Probe: label \"bad\" is refused"}},
      {"own check inside an instance",
       scene(
           R"({"name": "Street", "children": [{"template": "T", "name": "Zed", "override": {"Probe": {"speed": 0}}}]})"),
       {{"templates/T.json",
         R"({"name": "T", "children": [{"name": "Body"}], "components": [{"type": "Probe"}]})"}},
       {"scenes/S.json: Street/Zed: Probe.speed: must be positive"}},
  };
  return all;
}

// Goes through the whole table in one test. The checks in the loop are EXPECTs, so a case that
// fails does not keep the later ones from running.
TEST(BrokenFiles, EachIsReportedWithItsFileItsPlaceAndItsReason) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop, so each case has its own folder object and its own Loaded. Loaded
    // is declared later and is therefore destroyed first, while the folder object still exists.
    ContentDir dir;
    // An empty scene text is skipped only when the case brings other files. With no other files it
    // is written as it is, which makes the zero-byte scenes/S.json of the "empty file" case.
    if (!c.scene.empty() || c.extra.empty()) dir.write("scenes/S.json", c.scene);
    for (const auto& [path, text] : c.extra) dir.write(path, text);
    Loaded l(dir);
    // No case writes a build.json, and no expected line complains about that: the scene is built
    // by its name alone.
    ProblemList found = l.build("S");
    // Compares whole vectors, so an extra line, a lost line or a different order fails too. The
    // order need not follow the file: the "wrong type" case writes speed, flag, offset and expects
    // flag, offset, speed. Problems of a template come before the line of the scene that uses it,
    // and a template used by two instances reports its fault once.
    EXPECT_EQ(lines(found), c.expected);
    // Every case in the table expects at least one problem, so none of them may leave a root
    // object, not even where the fault is a single field of an otherwise good object.
    EXPECT_TRUE(l.world().roots().empty()) << "a faulty scene left objects behind";
  }
}

// Faults in the build list show up when the content is loaded, before any scene is built, so they
// are read from installProblems and not from a build.
TEST(BrokenFiles, BuildListFaults) {
  ContentDir dir;
  // Four entries, of which the first is good. The number in "scenes[i]" is the position in the
  // array, counted from 0 and including the bad entries: 3 is at 1, the second "A" at 2 and "../B"
  // at 3.
  dir.write("build.json", R"({"scenes": ["A", 3, "A", "../B"], "extra": true})");
  Loaded l(dir);
  // One faulty list leaves no content at all, although entry 0 is usable. All the faults are still
  // collected in one go instead of stopping at the first.
  EXPECT_FALSE(l.content);
  // No scenes/A.json was written, and no line mentions it: the list is checked for its own form
  // here.
  EXPECT_EQ(
      lines(l.installProblems),
      (std::vector<std::string>{
          "build.json: extra: unknown key \"extra\"",
          "build.json: scenes[1]: expected a scene name, got an integer",
          "build.json: scenes[2]: scene \"A\" is listed twice",
          "build.json: scenes[3]: scene name \"../B\" may not contain '/', '\\' or control characters"}));
}

TEST(BrokenFiles, ProblemsNameTheFileInsideTheContentFolder) {
  // The values are, in order, file, line, column, object path, component, field and message.
  // Component and field are joined by a dot, the other parts by a colon and a space.
  Problem p{"scenes/S.json", 3, 7, "A/B", "Probe", "speed", "must be positive"};
  EXPECT_EQ(p.format(), "scenes/S.json:3:7: A/B: Probe.speed: must be positive");
  // The folder is put in front of the file with a slash and changes nothing else in the line.
  EXPECT_EQ(p.format("content"), "content/scenes/S.json:3:7: A/B: Probe.speed: must be positive");
  // Zero for line and column leaves the position out, and empty strings leave out their part
  // together with its separator, so no stray ": " remains.
  Problem q{"build.json", 0, 0, "", "", "", "no such file"};
  EXPECT_EQ(q.format(), "build.json: no such file");
}

}  // namespace
}  // namespace engine::content::testing

namespace engine::content::testing {
namespace {

// The text is nothing but spaces, which would give a syntax error if it were parsed. The size
// message standing alone shows that the size is tested first.
TEST(BrokenFiles, AFileTooLargeIsRefusedUnread) {
  ContentDir dir;
  // One byte over the limit, the smallest size that must be refused.
  dir.write("scenes/S.json", std::string(kMaxFileBytes + 1, ' '));
  Loaded l(dir);
  // Both numbers are spelled out, 33554432 being 32 * 1024 * 1024, so a change of kMaxFileBytes
  // needs a change of this text as well.
  EXPECT_EQ(lines(l.build("S")),
            (std::vector<std::string>{"scenes/S.json: file too large (33554433 bytes; at most 33554432)"}));
}

// Asks for two scenes that lead to no readable file, and expects an ordinary problem line for
// each.
TEST(BrokenFiles, ASceneOfAnotherKindOfFileIsAProblemNotACrash) {
  ContentDir dir;
  // Makes a path that exists but cannot be read as a file, so a test for mere existence would not
  // be enough to pass. create_directories also makes "scenes" when it is not there yet.
  std::filesystem::create_directories(dir.path() / "scenes/D.json");  // a folder where a file should be
  Loaded l(dir);
  // A folder of that name gets the same answer as a scene that does not exist.
  EXPECT_EQ(lines(l.build("D")), (std::vector<std::string>{"scenes/D.json: no such scene"}));
  // Uses the same Loaded again, so a failed build must not prevent the next one. The name is
  // refused for its slash, though the line still shows the path it would have made.
  EXPECT_EQ(lines(l.build("../x")),
            (std::vector<std::string>{
                "scenes/../x.json: scene name \"../x\" may not contain '/', '\\' or control characters"}));
}

}  // namespace
}  // namespace engine::content::testing
