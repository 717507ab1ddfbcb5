/*
 * Turns parsed scene and template descriptions into live objects in two phases. The creation calls
 * (`addFile`, `addObject`, `addOverrides`) make objects and components at once, but only queue
 * their field values in `pending_`; `finish` then sorts out which value counts, converts it and
 * sets it. Each expanded file gets a `Scope` of ids, and references in a field are looked up in
 * the scope of the text that wrote it. Queued fields point into the parsed files and into this
 * build, so both must outlive `finish`. Ask `writes` and `deferredFinds` only after `finish`,
 * which fills what they read.
 */
#include "engine/content/scene_build.h"

#include <algorithm>
#include <utility>

#include "engine/content/find_path.h"
#include "engine/content/value_forms.h"

namespace engine::content {
namespace {

// An empty parent adds no slash: "" and "Street" give "Street", then "Street" and "Wall" give
// "Street/Wall".
std::string join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

std::string effectiveName(const ObjectDesc& d) {
  if (d.name) return *d.name;
  return d.isInstance() ? d.templateName : "Object";
}

}  // namespace

// `scopes_` is a deque because `top_` and every queued field hold pointers to its elements: adding
// a scope at the end leaves the earlier ones where they are, which a vector would not promise.
SceneBuild::SceneBuild(World& world, TemplateSource& templates, Mode mode, const std::string& topLabel,
                       ProblemList& problems)
    : world_(world), templates_(templates), mode_(mode), topLabel_(topLabel), problems_(problems) {
  scopes_.push_back({topLabel, {}});
  top_ = &scopes_.back();
}

// Line and column are 0 here: a fault found while building is placed by its object path, not by
// its position in the text.
void SceneBuild::report(const std::string& file, const std::string& object, const std::string& component,
                        const std::string& field, const std::string& reason) {
  problems_.add({file, 0, 0, object, component, field, reason});
}

// A root that cannot be created (an instance whose template fails) is reported and left out, so
// the result can be shorter than `file.roots`. Ids go into the top scope, where those of earlier
// calls stay.
std::vector<SceneObject*> SceneBuild::addFile(const FileDesc& file, Transform* parent) {
  top_->label = file.label;
  // A template being built counts as being expanded, so that it cannot contain itself.
  if (mode_ == Mode::Template) expanding_.push_back(file.name);
  std::vector<Made> made;
  for (const ObjectDesc& d : file.roots)
    if (SceneObject* o = create(d, parent, *top_, "", nullptr)) made.push_back({&d, o});
  if (mode_ == Mode::Template) expanding_.pop_back();
  // Done only after the loop has made every root, so that a "parent" may name an object written
  // further down the file.
  placeUnderParents(made, *top_);
  std::vector<SceneObject*> roots;
  for (const Made& m : made) roots.push_back(m.object);
  return roots;
}

SceneObject* SceneBuild::addObject(const ObjectDesc& desc, const std::string& label, Transform* parent) {
  top_->label = label;
  return create(desc, parent, *top_, "", nullptr);
}

// Roots are moved in file order, and each check sees the moves before it. If A names B as parent
// and B names A, A goes under B first; then B is refused, since A now stands inside it, and the
// message blames A's own "parent".
void SceneBuild::placeUnderParents(const std::vector<Made>& roots, Scope& scope) {
  std::unordered_map<uint64_t, const ObjectDesc*> moved;  // object id -> the root it is, once moved
  for (const Made& m : roots) {
    if (!m.desc->parent) continue;
    const std::string& path = *m.desc->parent;
    auto fault = [&](const std::string& reason) { report(scope.label, m.desc->path, "", "parent", reason); };
    std::string why;
    // Without a component asked for, a reference is the object itself.
    auto* target = static_cast<SceneObject*>(resolveRef(path, "", nullptr, scope, &why));
    if (!target) {
      fault(why);
      continue;
    }
    if (target == m.object) {
      fault("\"" + path + "\" is this object itself");
      continue;
    }
    if (target->transform().isChildOf(m.object->transform())) {
      std::string through;
      // Climbs from the target towards this object and stops at the first root that was moved
      // here; when there is none, the file itself wrote the target inside the object and the
      // message says no more.
      for (const SceneObject* at = target; at && at != m.object && through.empty(); at = at->parent())
        if (auto it = moved.find(at->id().packed()); it != moved.end()) through = it->second->path;
      fault("\"" + path + "\" is inside this object" +
            (through.empty() ? "" : " (" + through + " stands there by its own \"parent\")"));
      continue;
    }
    // As if it had been written there, but where the file puts it in the world.
    m.object->transform().setParent(&target->transform(), true);
    // Recorded only after a successful move, so a root whose "parent" was refused is never named
    // as the cause of a later loop.
    moved[m.object->id().packed()] = m.desc;
  }
}

void SceneBuild::addOverrides(SceneObject& root, const std::vector<OverrideDesc>& overrides,
                              const std::string& label, const std::string& where) {
  top_->label = label;
  queueOverrides(root, overrides, *top_, where, root.name());
}

// Makes the object before its components and children, depth first, and queues fields without
// setting them, since they may refer to objects not made yet. `nameOverride` replaces the
// described name, as when an instance names its template's root. Null comes back only for an
// instance that could not be expanded; a failing child is simply missing from its parent.
SceneObject* SceneBuild::create(const ObjectDesc& d, Transform* parent, Scope& scope,
                                const std::string& parentScenePath, const std::string* nameOverride) {
  if (d.isInstance()) return createInstance(d, parent, scope, parentScenePath, nameOverride);
  std::string name = nameOverride ? *nameOverride : effectiveName(d);
  SceneObject* o = world_.createObject(name, parent);
  // The reference stays good while children add their own paths, because an unordered_map never
  // moves its elements when it grows. `built_` and `pending_` keep pointers to the same string
  // until the end of the build.
  const std::string& scenePath = objectPaths_[o->id().packed()] = join(parentScenePath, name);
  applyObjectKeys(d, *o);
  if (!d.id.empty()) scope.ids[d.id] = o;
  for (const ComponentDesc& cd : d.components) {
    Component* c = o->addComponent(*cd.type);
    if (!c) {
      report(scope.label, d.path, cd.type->name, "", "cannot be added to an object");
      continue;
    }
    built_.push_back({c, &scenePath});
    for (const FieldDesc& f : cd.fields)
      pending_.push_back({c, &f, &scope, &d.path, &cd.type->name, &scenePath});
  }
  for (const ObjectDesc& child : d.children) create(child, &o->transform(), scope, scenePath, nullptr);
  return o;
}

// Expands the template's first root in place of the instance. All checks on the template come
// before anything is created, so a refused instance leaves no half-made object behind.
SceneObject* SceneBuild::createInstance(const ObjectDesc& d, Transform* parent, Scope& scope,
                                        const std::string& parentScenePath, const std::string* nameOverride) {
  std::string why;
  const FileDesc* file = templates_.templateFile(d.templateName, problems_, &why);
  if (!file) {
    report(scope.label, d.path, "", "template", why);
    return nullptr;
  }
  if (file->roots.empty()) {
    report(scope.label, d.path, "", "template",
           "template \"" + d.templateName + "\" has no usable root object");
    return nullptr;
  }
  // Looks for the template among those now being expanded. With A, B and C open and C asking for
  // B, the chain starts at the first B and the message reads "B -> C -> B".
  if (std::find(expanding_.begin(), expanding_.end(), d.templateName) != expanding_.end()) {
    std::string chain;
    for (auto it = std::find(expanding_.begin(), expanding_.end(), d.templateName); it != expanding_.end();
         ++it)
      chain += *it + " -> ";
    report(scope.label, d.path, "", "template",
           "template \"" + d.templateName + "\" includes itself (" + chain + d.templateName + ")");
    return nullptr;
  }
  // Sixteen open templates are allowed and a seventeenth is refused. In Template mode the file
  // being built already takes one of those places.
  if (expanding_.size() >= size_t(kMaxTemplateNesting)) {
    report(scope.label, d.path, "", "template",
           "templates nested deeper than " + std::to_string(kMaxTemplateNesting) + " levels");
    return nullptr;
  }
  const ObjectDesc& root = file->roots.front();
  // The outermost name wins: one handed down by an enclosing instance, then this instance's own,
  // then the template root's. It is passed on to `create`, so it also holds when that root is
  // itself an instance.
  std::string name = nameOverride ? *nameOverride : d.name ? *d.name : effectiveName(root);
  expanding_.push_back(d.templateName);
  // A fresh scope for each expansion lets two instances of one template use the same ids without
  // clashing. It is not removed afterwards, because the queued fields still resolve through it in
  // `finish`.
  scopes_.push_back({file->label, {}});
  SceneObject* o = create(root, parent, scopes_.back(), parentScenePath, &name);
  expanding_.pop_back();
  if (!o) return nullptr;
  // Applied after the template root's own keys, so the instance's tag, position and the rest
  // replace them; a key the instance does not give keeps the template's value.
  applyObjectKeys(d, *o);
  // The instance's id belongs to the file that includes it, while the root's id inside the
  // template stays in the template's scope; one object may thus be known by both.
  if (!d.id.empty()) scope.ids[d.id] = o;
  // Queued after `create` has queued the template's fields and any inner overrides. That order is
  // what makes the outer override the last write, and so the one that counts.
  queueOverrides(*o, d.overrides, scope, d.path, join(parentScenePath, name));
  return o;
}

void SceneBuild::applyObjectKeys(const ObjectDesc& d, SceneObject& o) {
  if (d.tag) o.setTag(*d.tag);
  if (d.layer) o.setLayer(*d.layer);
  if (d.position) o.transform().setLocalPosition(*d.position);
  if (d.rotation) o.transform().setLocalRotation(Quat::euler(*d.rotation));
  if (d.scale) o.transform().setLocalScale(*d.scale);
  // Keys can be applied more than once to one object, innermost first, so the last word must hold.
  // A template root with false is listed; an instance of it with true takes it off again. Erasing
  // first also keeps two falses from listing it twice.
  if (d.navigation) {
    std::erase(noNavigation_, Ref<SceneObject>(&o));
    if (!*d.navigation) noNavigation_.push_back(&o);
  }
  if (d.active) o.setActive(*d.active);
}

// Targets are found at once, in the tree as it stands, while the values wait for `finish`. An
// "everywhere" override queues its fields for each matching component under `root`; any other
// addresses one component, on `root` or on the child it names. An override without a target is
// reported and the rest go on.
void SceneBuild::queueOverrides(SceneObject& root, const std::vector<OverrideDesc>& overrides, Scope& scope,
                                const std::string& originPath, const std::string& scenePath) {
  for (const OverrideDesc& ov : overrides) {
    std::vector<Component*> targets;
    if (ov.everywhere) {
      root.getComponentsInChildren(*ov.type, true, targets);
      if (targets.empty()) {
        report(scope.label, originPath, ov.key, "", "the instance has no " + ov.type->name);
        continue;
      }
    } else {
      SceneObject* at = &root;
      if (!ov.childPath.empty()) {
        Transform* t = root.transform().find(ov.childPath);
        if (!t) {
          report(scope.label, originPath, ov.key, "", "the instance has no object \"" + ov.childPath + "\"");
          continue;
        }
        at = &t->object();
      }
      Component* c = at->getComponent(*ov.type);
      if (!c) {
        report(scope.label, originPath, ov.key, "",
               "object \"" + at->name() + "\" of the instance has no " + ov.type->name);
        continue;
      }
      targets.push_back(c);
    }
    const std::string* origin = nullptr;
    for (Component* c : targets) {
      // Copied at most once per override and shared by all its targets, and not at all when it has
      // no fields, since only queued fields point to it.
      if (!ov.fields.empty() && !origin) origin = keep(originPath);
      const std::string* at = ov.fields.empty() ? nullptr : keptScenePath(c->object(), &root, scenePath);
      for (const FieldDesc& f : ov.fields) pending_.push_back({c, &f, &scope, origin, &ov.key, at});
    }
  }
}

// The returned pointer lasts as long as the build: a deque does not move its elements when one is
// added at the end.
const std::string* SceneBuild::keep(std::string text) {
  return &kept_.emplace_back(std::move(text));
}

const std::string* SceneBuild::keptScenePath(const SceneObject& o, const SceneObject* root,
                                             const std::string& rootPath) {
  if (auto it = objectPaths_.find(o.id().packed()); it != objectPaths_.end()) return &it->second;
  return keep(scenePathOf(o, root, rootPath));
}

// For a "Head" in "Body" under `root`, with `rootPath` "Monster4", the climb gathers "Head", then
// "Body/Head", stops at `root` and returns "Monster4/Body/Head". For `root` itself nothing is
// gathered and `rootPath` is returned.
std::string SceneBuild::scenePathOf(const SceneObject& o, const SceneObject* root,
                                    const std::string& rootPath) const {
  if (auto it = objectPaths_.find(o.id().packed()); it != objectPaths_.end()) return it->second;
  // Objects this build did not make (a template copy made by the world): their names up to `root`.
  std::string path;
  for (const SceneObject* at = &o; at && at != root; at = at->parent())
    path = path.empty() ? at->name() : at->name() + "/" + path;
  return path.empty() ? rootPath : rootPath + "/" + path;
}

void SceneBuild::finish(bool validate) {
  // Only the last value written for a field counts (an override's over the template's own): one it
  // replaces is still checked as text, but what it finds in the scene is never looked for.
  // Sorted by (component, field) and then by place, the last of each run is the value that counts.
  struct Write {
    std::pair<uint64_t, const FieldInfo*> key;
    size_t index;
  };
  std::vector<Write> writes;
  writes.reserve(pending_.size());
  for (size_t i = 0; i < pending_.size(); ++i)
    if (pending_[i].component)
      writes.push_back({{pending_[i].component.id().packed(), pending_[i].desc->info}, i});
  // The index breaks ties because std::sort does not keep equal keys in order. If entries 0
  // (template) and 3 (override) write the same field, they end up side by side as 0, 3; entry 0 is
  // marked replaced and entry 3 counts.
  std::sort(writes.begin(), writes.end(), [](const Write& a, const Write& b) {
    return a.key != b.key ? a.key < b.key : a.index < b.index;
  });
  std::vector<char> replaced(pending_.size(), 0);
  for (size_t w = 0; w + 1 < writes.size(); ++w)
    if (writes[w].key == writes[w + 1].key) replaced[writes[w].index] = 1;
  // Goes through the queue in its own order, not the sorted one, so that problems come out in the
  // order the values were queued.
  for (size_t i = 0; i < pending_.size(); ++i) {
    const PendingField& p = pending_[i];
    if (!p.component) continue;
    // Noted before the value is set, so `writes` also answers true for a field whose value was
    // refused or is deferred.
    written_.emplace_back(p.component.id().packed(), p.desc->info);
    setField(p, replaced[i] != 0);
  }
  pending_.clear();
  // `writes` searches this list by halves, so it must be sorted; a field written by both template
  // and override is kept once.
  std::sort(written_.begin(), written_.end());
  written_.erase(std::unique(written_.begin(), written_.end()), written_.end());
  if (!validate) return;
  // Runs after every field is set, so that a check sees final values, including those of other
  // components.
  for (const Built& b : built_) {
    Component* c = b.component.get();
    if (!c) continue;
    std::vector<const TypeInfo*> chain;
    // Collected from the component's own class up to its furthest base, then walked backwards, so
    // that a base's check runs before those of the classes built on it.
    for (const TypeInfo* t = &c->typeInfo(); t; t = t->base) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      if (!(*it)->validate) continue;
      Problems sink{[&](const std::string& where, const std::string& reason) {
        // A field still waiting for its find is filled in on each copy, not here.
        if (mode_ == Mode::Template && !where.empty() && isDeferred(*c, where)) return;
        report(topLabel_, *b.scenePath, c->typeInfo().name, where, reason);
      }};
      // A check may blame another component: the problem is then placed at that component's object
      // if this build made it, and otherwise at the object being checked.
      sink.reportOn = [&](const Component& other, const std::string& where, const std::string& reason) {
        for (const Built& o : built_)
          if (o.component.get() == &other)
            return report(topLabel_, *o.scenePath, other.typeInfo().name, where, reason);
        report(topLabel_, *b.scenePath, c->typeInfo().name, where, reason);
      };
      (*it)->validate(static_cast<const void*>(c), sink);
    }
  }
}

bool SceneBuild::isDeferred(const Component& c, const std::string& field) const {
  for (const Deferred& d : deferred_)
    if (d.component.id() == c.id() && d.field->name == field) return true;
  return false;
}

bool SceneBuild::writes(const Component& c, const FieldInfo& field) const {
  return std::binary_search(written_.begin(), written_.end(), std::make_pair(c.id().packed(), &field));
}

// Sets one queued value, or puts it off in `deferred_`. A replaced value goes through as much of
// this as needs no find, only to show its faults; the later entry in the queue then overwrites it.
void SceneBuild::setField(const PendingField& p, bool replaced) {
  Component* c = p.component.get();
  if (!c) return;
  const FieldInfo& field = *p.desc->info;
  const Value& value = p.desc->value;
  const bool fromScene = p.desc->hasFind;
  auto fault = [&](const std::string& reason) {
    // Finds depend on the scene the text is built into; everything else is the file's own fault.
    if (fromScene)
      report(topLabel_, *p.scenePath, c->typeInfo().name, field.name, reason);
    else
      report(p.scope->label, *p.originPath, *p.shownAs, field.name, reason);
  };
  // The last value written for a field wins, whether it was a find or not.
  auto supersede = [&] {
    // Within one `finish` only the last write of a field gets here, so an entry to drop comes from
    // an earlier `finish` of the same build.
    std::erase_if(deferred_,
                  [&](const Deferred& d) { return d.component.id() == c->id() && d.field == &field; });
  };
  if (p.desc->plain) {
    // Nothing in it to look up: the file's value is the field's as it stands.
    if (!replaced) supersede();
    if (std::string err = field.set(c, value); !err.empty()) fault(err);
    return;
  }
  Value v;
  bool deferred = false;
  std::string why = convert(value, field, *p.scope, v, deferred, !replaced);
  if (!why.empty()) return fault(why);
  if (replaced) {
    // A plain value is still set, so that the template's own faults of type show; a value with a find
    // in it has nothing to be set with.
    if (fromScene) return;
    if (std::string err = field.set(c, v); !err.empty()) fault(err);
    return;
  }
  supersede();
  if (deferred) {
    // The whole value is kept, with its references already resolved and its finds still as
    // written, for each copy to complete.
    deferred_.push_back(
        {c, &field, std::move(v), *p.scenePath + ": " + c->typeInfo().name + "." + field.name});
    return;
  }
  if (std::string err = field.set(c, v); !err.empty()) fault(err);
}

// Rebuilds the value piece by piece, calling itself for arrays and objects. One find that must
// wait sets `deferred` for the whole field. A fault stops the work at once, and each level puts
// its index or key in front of the reason, leading the reader to the faulty piece; `out` may then
// be half filled and must not be used.
std::string SceneBuild::convert(const Value& in, const FieldInfo& field, Scope& scope, Value& out,
                                bool& deferred, bool resolveFinds) {
  Form f = formOf(in);
  switch (f.kind) {
    case FormKind::None:
      if (in.is_array()) {
        out = Value::array();
        for (size_t i = 0; i < in.size(); ++i) {
          Value e;
          if (std::string why = convert(in[i], field, scope, e, deferred, resolveFinds); !why.empty())
            return indexed(i) + ": " + why;
          out.push_back(std::move(e));
        }
      } else if (in.is_object()) {
        out = Value::object();
        for (auto it = in.begin(); it != in.end(); ++it)
          if (std::string why = convert(it.value(), field, scope, out[it.key()], deferred, resolveFinds);
              !why.empty())
            return it.key() + ": " + why;
      } else {
        out = in;
      }
      return {};
    case FormKind::Ref: {
      std::string why;
      Object* o = resolveRef(f.text, f.component, field.refType(), scope, &why);
      if (!o) return why;
      out = value::ref(o->id());
      return {};
    }
    case FormKind::Find: {
      // The null only fills the place: `setField` drops a replaced value with a find in it before
      // setting anything.
      if (!resolveFinds) {
        out = Value();
        return {};
      }
      auto path = parseFindPath(f.text);
      if (!path) return path.error();
      // A find by id concerns the text's own file, so it is resolved even in a template. The
      // others wait for the copy, but only after parsing, so that a badly written path is reported
      // now.
      if (path->kind != FindPath::Kind::Id && mode_ == Mode::Template) {
        out = in;
        deferred = true;
        return {};
      }
      IdLookup ids = [&scope](const std::string& id) -> SceneObject* {
        auto it = scope.ids.find(id);
        return it == scope.ids.end() ? nullptr : it->second;
      };
      std::string why;
      Object* o = resolveFindPath(world_, *path, ids, &why);
      if (!o) return "find \"" + f.text + "\": " + why;
      out = value::ref(o->id());
      return {};
    }
    case FormKind::Asset:
      out = value::asset(f.assetKind, f.text);
      return {};
  }
  return {};
}

// Splits at the first slash: "wall/Top/Lamp" is the object with id "wall" and, below it, the child
// path "Top/Lamp"; without a slash the whole text is the id. With no `component` the result is the
// object itself, which callers may cast back to SceneObject. On failure it returns null and sets
// `why`.
Object* SceneBuild::resolveRef(const std::string& text, const std::string& component, const TypeInfo* want,
                               Scope& scope, std::string* why) {
  std::size_t slash = text.find('/');
  std::string id = text.substr(0, slash);
  auto it = scope.ids.find(id);
  if (it == scope.ids.end()) {
    *why = "no object with id \"" + id + "\" in this file";
    return nullptr;
  }
  SceneObject* o = it->second;
  if (slash != std::string::npos) {
    std::string child = text.substr(slash + 1);
    Transform* t = o->transform().find(child);
    if (!t) {
      *why = "object \"" + o->name() + "\" (id \"" + id + "\") has no child \"" + child + "\"";
      return nullptr;
    }
    o = &t->object();
  }
  if (component.empty()) return o;
  const TypeInfo* type = TypeRegistry::instance().find(component);
  if (!type) {
    *why = "unknown component \"" + component + "\"";
    return nullptr;
  }
  // Tested only when the field wants a component class; the named class must be that one or derive
  // from it.
  if (want && want->isComponent && !type->isA(*want)) {
    *why = "the " + component + " named by \"component\" is not a " + want->name;
    return nullptr;
  }
  if (Component* c = o->getComponent(*type)) return c;
  *why = "object \"" + o->name() + "\" has no " + component;
  return nullptr;
}

// Holds the ids of instances written in the top file, but not the ids inside their templates,
// which live in scopes of their own.
const std::map<std::string, SceneObject*>& SceneBuild::topIds() const {
  return top_->ids;
}

std::vector<DeferredFind> SceneBuild::deferredFinds(const SceneObject& root) const {
  std::vector<DeferredFind> out;
  for (const Deferred& d : deferred_) {
    Component* c = d.component.get();
    if (!c) continue;
    DeferredFind f;
    const SceneObject* o = &c->object();
    bool inside = false;
    // Climbs to `root`, putting each object's place among its siblings in front: the second child
    // of the root's first child adds 1, then 0, giving {0, 1}. A component on `root` itself has an
    // empty path. If the climb ends without meeting `root`, the find belongs to another tree and
    // is skipped.
    for (const SceneObject* at = o; at; at = at->parent()) {
      if (at == &root) {
        inside = true;
        break;
      }
      const SceneObject* parent = at->parent();
      if (!parent) break;
      const auto& siblings = parent->children();
      auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == at; });
      f.objectPath.insert(f.objectPath.begin(), int(it - siblings.begin()));
    }
    if (!inside) continue;
    const auto& comps = o->components();
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
    f.componentIndex = int(it - comps.begin());
    f.field = d.field;
    f.value = d.value;
    f.where = d.where;
    out.push_back(std::move(f));
  }
  return out;
}

}  // namespace engine::content
