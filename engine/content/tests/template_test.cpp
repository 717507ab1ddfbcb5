// Templates: instances in scenes with overrides, copies made at run time, variants, and templates
// that name each other.
#include <functional>
#include <utility>

#include "probe.h"

namespace engine::content::testing {
namespace {

// Root and Head refer to each other by ids that belong to the template, so a copy with its
// references mixed up is easy to spot. The root's find needs an active object tagged Player, which
// the template does not contain; scenes that should build without problems therefore add a Hero
// with that tag.
constexpr const char* kEnemy = R"({"name": "Enemy", "id": "root", "position": [0, 1, 0],
  "components": [{"type": "Probe", "count": 1, "thing": {"ref": "head"}, "target": {"find": "tag:Player"}}],
  "children": [{"name": "Body", "components": [{"type": "Other", "value": 1}]},
               {"name": "Head", "id": "head", "components": [{"type": "Probe", "peer": {"ref": "root", "component": "Probe"}}]}]})";

class Templates : public ::testing::Test {
 protected:
  void SetUp() override { dir.write("templates/Enemy.json", kEnemy); }
  ContentDir dir;
};

// Covers the three forms of override key: "Probe" means the instance's root, "Body:Other" a child
// by its path, and "*:Probe" every Probe in the instance. The second instance has no overrides, so
// it shows that the first one's changes stay with the first.
TEST_F(Templates, InstancesAreCopiesWithTheirOwnReferencesAndTheOverridesOnTop) {
  dir.write("scenes/S.json", R"({"name": "S", "objects": [
    {"name": "Hero", "tag": "Player"},
    {"template": "Enemy", "id": "e1", "name": "Zed", "position": [5, 0, 0],
     "override": {"Probe": {"count": 9}, "Body:Other": {"value": 4}, "*:Probe": {"label": "all"}}},
    {"template": "Enemy", "id": "e2"},
    {"name": "Watcher", "components": [{"type": "Probe", "thing": {"ref": "e1/Body"}, "peer": {"ref": "e2/Head", "component": "Probe"}}]}
  ]})");
  Loaded l(dir);
  ProblemList p = l.build("S");
  ASSERT_TRUE(p.empty()) << p.text();
  SceneObject* zed = l.object("Zed");
  SceneObject* plain = l.object("Enemy");
  ASSERT_TRUE(zed && plain);
  EXPECT_EQ(zed->transform().localPosition(), (Vec3{5, 0, 0}));
  EXPECT_EQ(plain->transform().localPosition(), (Vec3{0, 1, 0}));  // the template's own
  auto* zp = zed->getComponent<Probe>();
  EXPECT_EQ(zp->count, 9);
  EXPECT_EQ(zp->label, "all");
  // Head is reached only through "*:Probe"; the plain "Probe" key, which sets the count to 9,
  // concerns the root.
  EXPECT_EQ(zed->transform().find("Head")->object().getComponent<Probe>()->label, "all");
  EXPECT_EQ(zed->transform().find("Body")->object().getComponent<Other>()->value, 4);
  EXPECT_EQ(plain->getComponent<Probe>()->count, 1);
  EXPECT_EQ(plain->transform().find("Body")->object().getComponent<Other>()->value, 1);
  // References inside a template point to the copy's own objects.
  EXPECT_EQ(zp->thing.get(), &zed->transform().find("Head")->object());
  // Head's peer leads back to the root of the same copy. Had the ids been resolved across the
  // scene, the two Enemy instances would be confused.
  EXPECT_EQ(zed->transform().find("Head")->object().getComponent<Probe>()->peer.get(), zp);
  EXPECT_EQ(zp->target.get(), &l.object("Hero")->transform());
  // The scene's ids name instance roots; paths go on into them.
  auto* w = l.object("Watcher")->getComponent<Probe>();
  EXPECT_EQ(w->thing.get(), &zed->transform().find("Body")->object());
  EXPECT_EQ(w->peer.get(), plain->transform().find("Head")->object().getComponent<Probe>());
}

TEST_F(Templates, TheTemplatesIdsAreNotTheScenes) {
  dir.write("scenes/S.json",
            R"({"name": "S", "objects": [{"name": "Hero", "tag": "Player"}, {"template": "Enemy"},
    {"name": "W", "components": [{"type": "Probe", "thing": {"ref": "head"}}]}]})");
  Loaded l(dir);
  // An Enemy with a Head is in the scene, yet "head" is unknown there because that id belongs to
  // the template file. From a scene, such an object is reached by the instance's id and a path, as
  // "e1/Body" is in the test above.
  EXPECT_EQ(
      lines(l.build("S")),
      (std::vector<std::string>{"scenes/S.json: W: Probe.thing: no object with id \"head\" in this file"}));
}

TEST_F(Templates, CopiesMadeAtRunTimeFindTheirSceneEachTime) {
  Loaded l(dir);
  std::string error;
  // No Player exists yet and loading still succeeds: the template's finds wait until a copy is
  // made.
  auto t = l.content->loadTemplate("Enemy", &error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->root->name(), "Enemy");
  SceneObject* first = l.world().createObject("First");
  first->setTag("Player");
  SceneObject* a = l.world().instantiate(*t, Vec3{3, 0, 0});
  l.world().destroy(first);
  // The step lets the destruction of First take effect, so that Second is the only Player when the
  // next copy looks for one.
  l.world().step(0.02);
  SceneObject* second = l.world().createObject("Second");
  second->setTag("Player");
  SceneObject* b = l.world().instantiate(*t);
  // Copies made at run time get "(Clone)" added to the name, while instances in a scene keep the
  // template's name.
  EXPECT_EQ(a->name(), "Enemy(Clone)");
  // The position passed in replaces the template's own (0, 1, 0).
  EXPECT_EQ(a->transform().position(), (Vec3{3, 0, 0}));
  // The find ran again for this copy. A result kept from the first copy would point to First,
  // which has been destroyed.
  EXPECT_EQ(b->getComponent<Probe>()->target.get(), &second->transform());
  EXPECT_EQ(b->getComponent<Probe>()->thing.get(), &b->transform().find("Head")->object());
  // No batch is open here, so the copy is already awake when instantiate returns.
  EXPECT_EQ(b->getComponent<Probe>()->awakeCalls, 1);
}

TEST_F(Templates, ACopyWithNothingToFindWarnsAndLeavesTheFieldEmpty) {
  Loaded l(dir);
  auto t = l.content->loadTemplate("Enemy", nullptr);
  ASSERT_TRUE(t);
  // The same failed find is a problem when a scene is built. At run time the copy is made anyway
  // and the failure goes to the log as a warning, which names the template, object and field.
  SceneObject* a = l.world().instantiate(*t);
  EXPECT_FALSE(a->getComponent<Probe>()->target);
  ASSERT_FALSE(l.app.logLines().empty());
  EXPECT_EQ(l.app.logLines().back(),
            "warning: template Enemy: Enemy: Probe.target: find \"tag:Player\": no active object tagged "
            "\"Player\"");
}

TEST_F(Templates, SpawnAppliesOverridesBeforeTheCopyComesToLife) {
  Loaded l(dir);
  SceneObject* parent = l.world().createObject("Game");
  parent->transform().setLocalPosition({10, 0, 0});
  ProblemList p;
  // The override map has the same form as in a scene file. The position is in world space: the
  // parent stands at x = 10 and the copy must end up at 12, not 22.
  SceneObject* s = l.content->spawn(l.world(), "Enemy", Value::parse(R"({"Probe": {"count": 5}})"),
                                    Vec3{12, 0, 0}, std::nullopt, &parent->transform(), "scenario.json", p);
  ASSERT_TRUE(s) << p.text();
  EXPECT_EQ(s->name(), "Enemy(Clone)");
  EXPECT_EQ(s->transform().parent(), &parent->transform());
  EXPECT_EQ(s->transform().position(), (Vec3{12, 0, 0}));
  EXPECT_EQ(s->getComponent<Probe>()->count, 5);
  EXPECT_EQ(s->getComponent<Probe>()->awakeCalls, 1);

  // An override that names a missing object makes the whole spawn fail with null. The list p was
  // still empty after the first spawn, so the check below sees just this problem.
  EXPECT_FALSE(l.content->spawn(l.world(), "Enemy", Value::parse(R"({"Legs:Other": {"value": 1}})"),
                                std::nullopt, std::nullopt, nullptr, "scenario.json", p));
  EXPECT_EQ(
      lines(p),
      (std::vector<std::string>{"scenario.json: override: Legs:Other: the instance has no object \"Legs\""}));
  EXPECT_EQ(parent->transform().childCount(), 1);
}

TEST_F(Templates, CreatedObjectsJoinTheRunningSceneWithTheirIds) {
  Loaded l(dir);
  SceneObject* hero = l.world().createObject("Hero");
  hero->setTag("Player");
  SceneObject* parent = l.world().createObject("Game");
  IdMap ids;
  ProblemList p;
  // The object is described as it would be in a scene file, so it keeps the name "Enemy" without
  // "(Clone)". Its id goes into the map passed in, where the caller can look it up.
  SceneObject* o = l.content->createObject(
      l.world(), Value::parse(R"({"template": "Enemy", "id": "z1", "position": [4, 0, 0]})"),
      &parent->transform(), "scenario.json", p, &ids);
  ASSERT_TRUE(o) << p.text();
  EXPECT_EQ(o->name(), "Enemy");
  EXPECT_EQ(ids.at("z1").get(), o);
  EXPECT_EQ(o->transform().parent(), &parent->transform());
  EXPECT_EQ(o->getComponent<Probe>()->target.get(), &hero->transform());
  EXPECT_EQ(o->getComponent<Probe>()->awakeCalls, 1);

  // The first call left p empty, so the one problem listed below comes from this call. Nothing of
  // the refused object stays in the world.
  EXPECT_FALSE(l.content->createObject(l.world(),
                                       Value::parse(R"({"name": "Bad", "components": [{"type": "Nope"}]})"),
                                       nullptr, "scenario.json", p, &ids));
  EXPECT_EQ(lines(p), (std::vector<std::string>{"scenario.json: Bad: Nope: unknown component \"Nope\""}));
  EXPECT_FALSE(l.object("Bad"));
}

// A variant is a template file whose root is itself an instance. What it leaves out comes from
// Enemy, and a scene uses it like any other template.
TEST_F(Templates, VariantsAreInstancesOfOtherTemplates) {
  dir.write(
      "templates/BigEnemy.json",
      R"({"template": "Enemy", "name": "BigEnemy", "scale": [2, 2, 2], "override": {"Probe": {"count": 2}}})");
  dir.write("scenes/S.json",
            R"({"name": "S", "objects": [{"name": "Hero", "tag": "Player"}, {"template": "BigEnemy"}]})");
  Loaded l(dir);
  ASSERT_TRUE(l.build("S").empty()) << l.build("S").text();
  SceneObject* big = l.object("BigEnemy");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->transform().localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(big->getComponent<Probe>()->count, 2);
  // References inside Enemy still hold one level further down: Head's peer is the root of this
  // copy, now named BigEnemy.
  EXPECT_EQ(big->transform().find("Head")->object().getComponent<Probe>()->peer.get(),
            big->getComponent<Probe>());
}

// Here the templates name each other in a field, which points to a template without building a
// copy of it. Such a circle is allowed, unlike templates that contain each other as children.
TEST_F(Templates, TemplatesMayNameEachOtherAsAssets) {
  dir.write("templates/Tank.json",
            R"({"name": "Tank", "components": [{"type": "Probe", "spawn": {"template": "Blast"}}]})");
  dir.write("templates/Blast.json",
            R"({"name": "Blast", "components": [{"type": "Probe", "spawn": {"template": "Tank"}}]})");
  Loaded l(dir);
  std::string error;
  auto tank = l.content->loadTemplate("Tank", &error);
  ASSERT_TRUE(tank) << error;
  auto blast = l.content->loadTemplate("Blast", &error);
  ASSERT_TRUE(blast) << error;
  // Comparing the pointers shows that a field and a direct load give the same template object, not
  // two separately loaded ones.
  EXPECT_EQ(tank->root->getComponent<Probe>()->spawn.get(), blast.get());
  EXPECT_EQ(blast->root->getComponent<Probe>()->spawn.get(), tank.get());
}

// Building a template that contains itself would have no end, so the chain of inclusions is
// followed and refused as soon as a name comes up again. Self does this directly through a nested
// child, while A and B do it through each other.
TEST_F(Templates, ATemplateThatIncludesItselfIsRefused) {
  dir.write("templates/A.json", R"({"name": "A", "children": [{"template": "B"}]})");
  dir.write("templates/B.json", R"({"name": "B", "children": [{"template": "A"}]})");
  dir.write("templates/Self.json",
            R"({"name": "Self", "children": [{"name": "X", "children": [{"template": "Self"}]}]})");
  dir.write("scenes/S.json", R"({"name": "S", "objects": [{"template": "A"}]})");
  Loaded l(dir);
  std::string error;
  EXPECT_FALSE(l.content->loadTemplate("Self", &error));
  // The error from loadTemplate is just a summary that points to the file; the details come from
  // templateProblems.
  EXPECT_EQ(error, "template \"Self\" has problems (see templates/Self.json)");
  EXPECT_EQ(
      lines(l.content->templateProblems("Self")),
      (std::vector<std::string>{
          "templates/Self.json: Self/X/Self: template: template \"Self\" includes itself (Self -> Self)"}));
  // The problem is reported in the file where the circle closes. Starting from A, that is B.json,
  // where A is named a second time, and not the scene that asked for A.
  EXPECT_EQ(lines(l.build("S")),
            (std::vector<std::string>{
                "templates/B.json: B/A: template: template \"A\" includes itself (A -> B -> A)"}));
}

TEST_F(Templates, OverridesMustNameWhatTheInstanceHas) {
  dir.write("scenes/S.json", R"({"name": "S", "objects": [{"name": "Hero", "tag": "Player"},
    {"template": "Enemy", "override": {"Other": {"value": 1}, "Legs:Probe": {}, "Body:Probe": {}, "*:Shape": {},
                                       "Probe": {"secret": 1, "nope": 2}, "/Body:Other": {}}},
    {"template": "Ghost"}]})");
  Loaded l(dir);
  // One build reports all eight problems, so a fault does not hide the ones after it. The order is
  // compared too and is not that of the file: "nope" is listed before "secret", though it is
  // written after it. "Legs:Probe" and "Body:Probe" are reported although their maps are empty, so
  // the key is checked even when it sets nothing.
  EXPECT_EQ(lines(l.build("S")),
            (std::vector<std::string>{
                "scenes/S.json: Enemy: *:Shape: \"Shape\" is an abstract class; name a concrete one",
                "scenes/S.json: Enemy: /Body:Other: malformed override key; use \"Type\", "
                "\"Child/Path:Type\" or \"*:Type\"",
                "scenes/S.json: Enemy: Probe.nope: unknown field",
                "scenes/S.json: Enemy: Probe.secret: not a designer-set field (it is private to the code)",
                "scenes/S.json: Enemy: Body:Probe: object \"Body\" of the instance has no Probe",
                "scenes/S.json: Enemy: Legs:Probe: the instance has no object \"Legs\"",
                "scenes/S.json: Enemy: Other: object \"Enemy\" of the instance has no Other",
                "scenes/S.json: Ghost: template: no template named \"Ghost\" (templates/Ghost.json)",
            }));
}

// An override replaces the template's value whatever either is written as: the template's own find is
// never looked for once an override writes its field, so it can neither fail nor overwrite.
struct Replaced {
  const char* what;
  const char* field;
  std::string own;       // the template's value of the field
  // Like own, this is JSON text that is pasted into the files as it stands. C++ treats override as
  // special only in certain places, so it may serve as a member name.
  std::string override;  // the instance's
  std::string expected;  // as `shown` reads the field afterwards
};

// Turns fields of different types into text so that one comparison serves all the cases. A field
// without a branch here reads as "?", so a new case on another field fails until a branch is
// added.
std::string shown(const Probe& p, const std::string& field) {
  auto nameOf = [](const Component* c) { return c ? c->object().name() : std::string("none"); };
  if (field == "target") return nameOf(p.target.get());
  if (field == "other") return nameOf(p.other.get());
  if (field == "thing") return p.thing ? p.thing->name() : "none";
  if (field == "bindings") return std::to_string(p.bindings.size()) + " bindings";
  return "?";
}

// In the cases where the template's own value could be found, it would read differently from the
// expected one. A find for "name:Spot" replaced by null must give "none", for example, and would
// give "Spot" if it survived.
const std::vector<Replaced>& replacedCases() {
  static const std::vector<Replaced> all = {
      {"a find of nothing, by a find", "target", R"({"find": "tag:Player"})", R"({"find": "name:Spot"})",
       "Spot"},
      {"a find of nothing, by null", "target", R"({"find": "tag:Player"})", "null", "none"},
      {"a find of one of several, by null", "other", R"({"find": "Other"})", "null", "none"},
      {"a find that finds, by null", "target", R"({"find": "name:Spot"})", "null", "none"},
      {"a record holding a find, by an empty list", "bindings",
       R"([{"target": {"find": "tag:Player"}, "call": "Open"}])", "[]", "0 bindings"},
      {"a reference, by a find", "thing", R"({"ref": "head"})", R"({"find": "name:Spot"})", "Spot"},
      {"null, by a find", "target", "null", R"({"find": "name:Spot"})", "Spot"},
  };
  return all;
}

// No Player, two Others: the finds the template writes for itself fail here.
constexpr const char* kBareObjects = R"({"name": "Spot"}, {"name": "O1", "components": [{"type": "Other"}]},
  {"name": "O2", "components": [{"type": "Other"}]})";

// For the field "target" and the override null this gives {"Probe": {"target": null}}. The same
// text serves the variant, the scene instance and the spawn.
std::string overrideOf(const Replaced& c) {
  return R"({"Probe": {")" + std::string(c.field) + "\": " + c.override + "}}";
}

// Writes the files for one case. Lurker holds the template's own value, and Variant and the scene
// Instance both put the override on top of it. OfVariant uses Variant as it is, and Bare has just
// the surrounding objects for copies made at run time. The child with the id "head" is there for
// the case that starts from a reference.
void writeLurker(const ContentDir& dir, const Replaced& c) {
  dir.write("templates/Lurker.json", R"({"name": "Lurker", "components": [{"type": "Probe", ")" +
                                         std::string(c.field) + "\": " + c.own + R"(}],
    "children": [{"name": "Head", "id": "head"}]})");
  std::string override = overrideOf(c);
  dir.write("templates/Variant.json",
            R"({"template": "Lurker", "name": "Variant", "override": )" + override + "}");
  dir.write("scenes/Bare.json", R"({"name": "Bare", "objects": [)" + std::string(kBareObjects) + "]}");
  dir.write("scenes/Instance.json", R"({"name": "Instance", "objects": [)" + std::string(kBareObjects) +
                                        R"(, {"template": "Lurker", "override": )" + override + "}]}");
  dir.write("scenes/OfVariant.json", R"({"name": "OfVariant", "objects": [)" + std::string(kBareObjects) +
                                         R"(, {"template": "Variant"}]})");
}

std::vector<std::string> warnings(const App& app) {
  std::vector<std::string> out;
  for (const std::string& line : app.logLines())
    if (line.rfind("warning:", 0) == 0) out.push_back(line);
  return out;
}

// Each way an override reaches a copy: a scene instance, a scene instance of a variant, a copy of the
// variant made at run time, and a spawn with an override map. Each returns the root's Probe.
using Context = std::function<Probe*(Loaded&, const Replaced&)>;

// Each entry returns null when no copy was made, so the caller can report the case and go on to
// the next one.
const std::vector<std::pair<const char*, Context>>& contexts() {
  static const std::vector<std::pair<const char*, Context>> all = {
      {"a scene instance",
       [](Loaded& l, const Replaced&) -> Probe* {
         ProblemList p = l.build("Instance");
         EXPECT_TRUE(p.empty()) << p.text();
         // The instance gives no name of its own, so it is found under the template's name.
         SceneObject* o = l.object("Lurker");
         return o ? o->getComponent<Probe>() : nullptr;
       }},
      {"a scene instance of a variant",
       [](Loaded& l, const Replaced&) -> Probe* {
         ProblemList p = l.build("OfVariant");
         EXPECT_TRUE(p.empty()) << p.text();
         SceneObject* o = l.object("Variant");
         return o ? o->getComponent<Probe>() : nullptr;
       }},
      {"a copy of the variant made at run time",
       [](Loaded& l, const Replaced&) -> Probe* {
         // Bare is built first so that Spot exists when the copy is made; copies made at run time
         // search the world as it is at that moment.
         EXPECT_TRUE(l.build("Bare").empty());
         std::string error;
         auto t = l.content->loadTemplate("Variant", &error);
         EXPECT_TRUE(t) << error;
         return t ? l.world().instantiate(*t)->getComponent<Probe>() : nullptr;
       }},
      {"a spawn with the override",
       [](Loaded& l, const Replaced& c) -> Probe* {
         EXPECT_TRUE(l.build("Bare").empty());
         ProblemList p;
         SceneObject* s = l.content->spawn(l.world(), "Lurker", Value::parse(overrideOf(c)), std::nullopt,
                                           std::nullopt, nullptr, "scenario.json", p);
         // A refused spawn gives null and puts the reasons in p, which this message prints.
         EXPECT_TRUE(s) << p.text();
         return s ? s->getComponent<Probe>() : nullptr;
       }},
  };
  return all;
}

// Runs seven cases in four contexts, 28 combinations. The files are shared within a case, but each
// run gets a fresh Loaded, so no objects or log lines carry over. The two traces name the case and
// the context in a failure message.
TEST(Overrides, ReplaceTheTemplatesValueWhateverEitherIs) {
  for (const Replaced& c : replacedCases()) {
    SCOPED_TRACE(c.what);
    ContentDir dir;
    writeLurker(dir, c);
    for (const auto& [where, run] : contexts()) {
      SCOPED_TRACE(where);
      Loaded l(dir);
      Probe* probe = run(l, c);
      // A missing copy reads as "no copy", which matches no expected value, so it fails here
      // without a null pointer being followed.
      EXPECT_EQ(probe ? shown(*probe, c.field) : "no copy", c.expected);
      // The value alone is not enough. At run time a failed find only logs a warning, so the
      // template's own find could still have been tried without changing the result; an empty list
      // shows that it was not.
      EXPECT_EQ(warnings(l.app), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace engine::content::testing
