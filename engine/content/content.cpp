/*
 * Reads the build list, scenes and templates of one content directory and builds them into worlds.
 * Parsed files and finished templates are kept with their problems, so a later request reports the
 * same faults without reading again. Scenes, created objects and spawned copies are built inside a
 * world batch with a problem list of their own; if it is not empty, what was built is detached
 * before the batch ends. sinks_ holds the lists of the builds under way, innermost last, so that a
 * faulty template loaded in the middle of one fails that build too.
 */
#include "engine/content/content.h"

#include <set>

#include "engine/content/desc_parse.h"
#include "engine/content/json_file.h"
#include "engine/content/value_forms.h"
#include "engine/nav/scene_navigation.h"

namespace engine::content {
namespace {

constexpr const char* kBuildLabel = "build.json";

}  // namespace

Content::Content(std::filesystem::path dir)
    : dir_(std::move(dir)), templateWorld_(std::make_unique<World>()) {
  // The batch is left open: templates are patterns to copy, and objects come to life only when
  // their batch ends.
  templateWorld_->beginBatch();
}

Content::~Content() {
  // Templates may hold each other (a tank's explosion that sets off tanks): their trees go first, so
  // that the references between them do not keep them alive.
  for (auto& [name, entry] : templates_)
    if (entry.asset) entry.asset->root.reset();
  templates_.clear();
  templateWorld_.reset();
}

// Goes to every open list, not just the innermost: when a scene uses template A and A uses B, a
// fault in B must fail both A and the scene.
void Content::forward(const ProblemList& problems) {
  for (ProblemList* sink : sinks_) sink->append(problems);
}

// ---- build list -------------------------------------------------------------------------------------

const std::vector<std::string>& Content::buildList(ProblemList& problems) {
  if (!buildList_) {
    // Set before reading, so that a missing or broken file leaves an empty list and is not tried
    // again at each call.
    buildList_.emplace();
    auto doc = readJsonFile(dir_ / kBuildLabel, kBuildLabel, buildListProblems_);
    auto report = [&](const std::string& field, const std::string& reason) {
      buildListProblems_.add({kBuildLabel, 0, 0, "", "", field, reason});
    };
    if (doc && (!doc->is_object() || !doc->contains("scenes"))) {
      report("", "expected {\"scenes\": [NAME, ...]}");
    } else if (doc) {
      // An unknown key is reported but does not stop the reading; the scene names are still taken.
      for (auto it = doc->begin(); it != doc->end(); ++it)
        if (it.key() != "scenes") report(it.key(), "unknown key \"" + it.key() + "\"");
      const Value& scenes = (*doc)["scenes"];
      if (!scenes.is_array())
        report("scenes", "expected an array of scene names, got " + value::describe(scenes));
      std::set<std::string> seen;
      for (size_t i = 0; scenes.is_array() && i < scenes.size(); ++i) {
        std::string at = "scenes[" + std::to_string(i) + "]";
        if (!scenes[i].is_string()) {
          report(at, "expected a scene name, got " + value::describe(scenes[i]));
          continue;
        }
        std::string name = scenes[i].get<std::string>();
        // Only sound names enter the list, in file order; of a name listed twice the first stays
        // and the second is reported.
        if (std::string why = checkContentName(name); !why.empty())
          report(at, "scene name " + why);
        else if (!seen.insert(name).second)
          report(at, "scene \"" + name + "\" is listed twice");
        else
          buildList_->push_back(name);
      }
    }
  }
  problems.append(buildListProblems_);
  return *buildList_;
}

// ---- files ------------------------------------------------------------------------------------------

Content::FileEntry& Content::sceneFile(const std::string& name) {
  // An inline scene hides a file of the same name.
  if (auto it = inlineScenes_.find(name); it != inlineScenes_.end()) return *it->second;
  auto& slot = scenes_[name];
  // The slot is filled even when there is no such file, so that answer is kept too. The entry
  // lives behind a pointer, and the reference handed out stays good as more names are added.
  if (slot) return *slot;
  slot = std::make_unique<FileEntry>();
  std::string label = sceneLabel(name);
  std::error_code ec;
  std::filesystem::path path = dir_ / label;
  // The name is checked first, so a malformed one is never looked up on disk.
  if (!checkContentName(name).empty() || !std::filesystem::is_regular_file(path, ec)) return *slot;
  slot->exists = true;
  if (auto doc = readJsonFile(path, label, slot->problems)) {
    slot->desc = parseSceneDoc(std::move(*doc), label, slot->problems);
    if (!slot->desc.name.empty() && slot->desc.name != name)
      slot->problems.add(
          {label, 0, 0, "", "", "name",
           "the scene calls itself \"" + slot->desc.name + "\"; its file name says \"" + name + "\""});
  } else {
    slot->desc.label = label;
  }
  return *slot;
}

Content::FileEntry& Content::templateEntryFile(const std::string& name) {
  auto& slot = templateFiles_[name];
  if (slot) return *slot;
  slot = std::make_unique<FileEntry>();
  std::string label = templateLabel(name);
  std::error_code ec;
  std::filesystem::path path = dir_ / label;
  slot->desc.label = label;
  slot->desc.name = name;
  if (!checkContentName(name).empty() || !std::filesystem::is_regular_file(path, ec)) return *slot;
  slot->exists = true;
  if (auto doc = readJsonFile(path, label, slot->problems))
    slot->desc = parseTemplateDoc(std::move(*doc), name, label, slot->problems);
  return *slot;
}

// Null means a bad name or no file, with the reason in `why`. A file with faults still gives its
// description, and the faults go to `problems`.
const FileDesc* Content::templateFile(const std::string& name, ProblemList& problems, std::string* why) {
  if (std::string bad = checkContentName(name); !bad.empty()) {
    if (why) *why = "template name " + bad;
    return nullptr;
  }
  FileEntry& f = templateEntryFile(name);
  if (!f.exists) {
    if (why) *why = "no template named \"" + name + "\" (" + templateLabel(name) + ")";
    return nullptr;
  }
  problems.append(f.problems);
  return &f.desc;
}

// ---- templates --------------------------------------------------------------------------------------

std::shared_ptr<ContentTemplate> Content::loadTemplate(const std::string& name, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<ContentTemplate> {
    if (error) *error = why;
    return nullptr;
  };
  if (std::string bad = checkContentName(name); !bad.empty()) return fail("template name " + bad);
  TemplateEntry& e = templates_[name];
  const std::string problemsWhy = "template \"" + name + "\" has problems (see " + templateLabel(name) + ")";
  if (e.done) {
    // Done without an asset means that the file was missing; a template with faults keeps its
    // asset and is refused below.
    if (!e.asset) return fail("no template named \"" + name + "\" (" + templateLabel(name) + ")");
    if (!e.problems.empty()) {
      // Reported again at each request, since the build now under way must fail as the first one
      // did.
      forward(e.problems);
      return fail(problemsWhy);
    }
    return e.asset;
  }
  // Templates may name each other as assets (a tank that leaves an explosion that sets off tanks):
  // the one being built is handed out as it is; its tree is complete before anything copies it.
  if (e.building) return e.asset;
  FileEntry& f = templateEntryFile(name);
  if (!f.exists) {
    e.done = true;
    return fail("no template named \"" + name + "\" (" + templateLabel(name) + ")");
  }
  e.building = true;
  e.asset = std::make_shared<ContentTemplate>();
  e.asset->setName(name);
  e.problems.append(f.problems);
  // Templates named by this one load during the build and report into its list. It is taken off
  // before forward() runs below, or the list would be appended to itself.
  sinks_.push_back(&e.problems);
  SceneBuild build(*templateWorld_, *this, SceneBuild::Mode::Template, f.desc.label, e.problems);
  std::vector<SceneObject*> roots = build.addFile(f.desc);
  build.finish(true);
  sinks_.pop_back();
  if (!roots.empty()) {
    // The finds are taken while the tree is still in the template world; the detached tree then
    // belongs to the asset, ready to be copied.
    e.asset->finds = build.deferredFinds(*roots.front());
    e.asset->root = templateWorld_->detach(roots.front());
    e.asset->armCopies();
  } else if (e.problems.empty()) {
    // Said only when nothing else was reported, as an earlier fault already explains the missing
    // root.
    e.problems.add({f.desc.label, 0, 0, "", "", "", "the template has no root object"});
  }
  e.building = false;
  e.done = true;
  forward(e.problems);
  if (!e.problems.empty()) return fail(problemsWhy);
  return e.asset;
}

// Loads nothing: a template not yet asked for gives the same empty list as one without faults.
const ProblemList& Content::templateProblems(const std::string& name) {
  static const ProblemList none;
  auto it = templates_.find(name);
  return it == templates_.end() ? none : it->second.problems;
}

// ---- scenes -----------------------------------------------------------------------------------------

bool Content::buildScene(World& world, const std::string& name, ProblemList& problems,
                         const BuildOptions& options) {
  ProblemList local;
  // Cleared first, so that after a failed build neither still describes the scene before it.
  sceneIds_.clear();
  noNavigation_.clear();
  FileEntry& f = sceneFile(name);
  if (!f.exists) {
    std::string why = checkContentName(name);
    problems.add({sceneLabel(name), 0, 0, "", "", "", why.empty() ? "no such scene" : "scene name " + why});
    return false;
  }
  // Faults in the file do not stop the build; it goes on to find what else is wrong, and all of it
  // is reported together.
  local.append(f.problems);
  world.beginBatch();
  sinks_.push_back(&local);
  SceneBuild build(world, *this, SceneBuild::Mode::Scene, f.desc.label, local);
  std::vector<SceneObject*> roots = build.addFile(f.desc);
  // Known before the components' own checks run, which may ask what the mesh is made of.
  noNavigation_ = build.navigationExcluded();
  build.finish(options.validate);
  sinks_.pop_back();
  if (!local.empty()) {
    noNavigation_.clear();
    // Never brought to life: no calls to undo. Roots moved under others by their "parent" go back to
    // the root first, so that the world lets go of every one of them.
    for (SceneObject* r : roots)
      if (r->parent() != nullptr) r->transform().setParent(nullptr, false);
    for (SceneObject* r : roots) world.detach(r);
    world.endBatch();
    problems.append(local);
    return false;
  }
  // Recorded before endBatch, so the ids can already be looked up as the objects come to life.
  for (const auto& [id, o] : build.topIds()) sceneIds_[id] = o;
  world.endBatch();
  return true;
}

std::string Content::addInlineScene(const Value& doc, const std::string& label, ProblemList& problems) {
  auto entry = std::make_unique<FileEntry>();
  entry->exists = true;
  entry->desc = parseSceneDoc(doc, label, entry->problems);
  // Without a name there is nothing to file it under, so its problems go to the caller. With one,
  // they stay in the entry and come out when the scene is built. A later scene of the same name
  // replaces the earlier.
  if (entry->desc.name.empty()) {
    problems.append(entry->problems);
    return {};
  }
  std::string name = entry->desc.name;
  inlineScenes_[name] = std::move(entry);
  return name;
}

std::optional<std::filesystem::path> Content::storedMeshFile(const std::string& name) const {
  if (inlineScenes_.count(name) || !checkContentName(name).empty()) return std::nullopt;
  return storedMeshPath(dir_ / sceneLabel(name));
}

std::optional<int> Content::inlineBuildIndex(const std::string& name) const {
  // Empty both when there is no inline scene of that name and when it has no build index.
  auto it = inlineScenes_.find(name);
  return it == inlineScenes_.end() ? std::nullopt : it->second->desc.buildIndex;
}

// ---- objects added to a running scene ---------------------------------------------------------------

SceneObject* Content::createObject(World& world, const Value& object, Transform* parent,
                                   const std::string& label, ProblemList& problems, IdMap* ids) {
  ProblemList local;
  auto desc = parseObjectDoc(object, label, local);
  // A faulty description ends here, before the world is touched.
  if (!desc || !local.empty()) {
    problems.append(local);
    return nullptr;
  }
  world.beginBatch();
  sinks_.push_back(&local);
  SceneBuild build(world, *this, SceneBuild::Mode::Scene, label, local);
  // Built at the root and moved under the parent only once it is sound, so that a faulty object
  // can be taken out again without ever having been part of the scene.
  SceneObject* o = build.addObject(*desc, label, nullptr);
  build.finish(false);
  sinks_.pop_back();
  if (!o || !local.empty()) {
    if (o) world.detach(o);
    world.endBatch();
    problems.append(local);
    if (problems.empty()) problems.add({label, 0, 0, "", "", "", "nothing to create"});
    return nullptr;
  }
  if (parent) o->transform().setParent(parent, false);
  // The caller's ids are written only on success, so they never point at an object that was taken
  // out again.
  if (ids)
    for (const auto& [id, obj] : build.topIds()) (*ids)[id] = obj;
  world.endBatch();
  return o;
}

SceneObject* Content::spawn(World& world, const std::string& templateName, const Value& overrides,
                            std::optional<Vec3> position, std::optional<Quat> rotation, Transform* parent,
                            const std::string& label, ProblemList& problems) {
  ProblemList local;
  std::string error;
  sinks_.push_back(&local);
  std::shared_ptr<ContentTemplate> t = loadTemplate(templateName, &error);
  sinks_.pop_back();
  // Added on top of what the template forwarded, so that the report also names the place that
  // asked for the copy.
  if (!t) local.add({label, 0, 0, "", "", "", error});
  std::vector<OverrideDesc> ovs;
  if (!overrides.is_null()) ovs = parseOverrides(overrides, label, "override", local);
  // A null t has just put an entry in local, so t->root is read only when t is set. The root is
  // null for a template that is still being built.
  if (!local.empty() || !t->root) {
    problems.append(local);
    return nullptr;
  }
  world.beginBatch();
  // The template's finds wait for the overrides: a field an override writes is the override's alone,
  // and what the template would have found for it is never looked for.
  t->holdFinds = true;
  SceneObject* copy = world.instantiate(*t, std::nullopt, std::nullopt, nullptr);
  // The template is shared, so the hold covers this one copy only.
  t->holdFinds = false;
  sinks_.push_back(&local);
  SceneBuild build(world, *this, SceneBuild::Mode::Scene, label, local);
  build.addOverrides(*copy, ovs, label, "override");
  build.finish(false);
  sinks_.pop_back();
  if (!local.empty()) {
    world.detach(copy);
    world.endBatch();
    problems.append(local);
    return nullptr;
  }
  // Runs only once the overrides have proved sound, and passes over each field the build says they
  // write.
  resolveCopyFinds(*t, world, *copy,
                   [&build](const Component& c, const FieldInfo& f) { return build.writes(c, f); });
  // As World::instantiate places a copy: the template's local placement under the parent, then
  // the world position and rotation asked for.
  if (parent) copy->transform().setParent(parent, false);
  // World values come after the parent, because setParent keeps the local ones: a copy put at x =
  // 1 first and then moved under a plain parent at x = 10 would end at 11.
  if (position) copy->transform().setPosition(*position);
  if (rotation) copy->transform().setRotation(*rotation);
  // Last, so that the copy comes to life already in its place.
  world.endBatch();
  return copy;
}

}  // namespace engine::content
