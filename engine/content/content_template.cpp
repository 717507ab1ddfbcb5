/*
 * Looks up the finds in a template's fields against the world each copy lands in. `armCopies` sets
 * a hook that hands every new copy to `resolveCopyFinds`, unless `holdFinds` is set at that
 * moment. There, template ids are first paired with the copy's, then each deferred value is
 * resolved and set on the matching component. A failure is only a warning, and the remaining finds
 * still go ahead.
 */
#include "engine/content/content_template.h"

#include <unordered_map>

#include "engine/content/find_path.h"
#include "engine/content/value_forms.h"
#include "engine/core/app.h"

namespace engine::content {
namespace {

// World::instantiate copies the tree in order, so template and copy can be walked side by side.
void mapIds(const SceneObject& src, const SceneObject& copy, std::unordered_map<uint64_t, ObjectId>& map) {
  map[src.id().packed()] = copy.id();
  const auto& a = src.components();
  const auto& b = copy.components();
  // Objects and components share one map, so a reference to either kind can be redirected.
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) map[a[i]->id().packed()] = b[i]->id();
  for (size_t i = 0; i < src.children().size() && i < copy.children().size(); ++i)
    mapIds(*src.children()[i], *copy.children()[i], map);
}

// Rewrites `v` in place, descending into arrays and objects. Returns "" on success, else the
// reason, prefixed at each level with the index or key that leads to it.
std::string resolve(Value& v, World& world, const std::unordered_map<uint64_t, ObjectId>& map) {
  if (value::isRef(v)) {
    // A reference to something outside the template is not in the map and stays as it is.
    if (auto it = map.find(value::refId(v).packed()); it != map.end()) v = value::ref(it->second);
    return {};
  }
  if (v.is_array()) {
    for (size_t i = 0; i < v.size(); ++i)
      if (std::string why = resolve(v[i], world, map); !why.empty()) return indexed(i) + ": " + why;
    return {};
  }
  if (!v.is_object()) return {};
  Form f = formOf(v);
  if (f.kind == FormKind::Find) {
    auto path = parseFindPath(f.text);
    std::string why = path.error();
    Object* o = path ? resolveFindPath(world, *path, nullptr, &why) : nullptr;
    if (!o) return "find \"" + f.text + "\": " + why;
    v = value::ref(o->id());
    return {};
  }
  for (auto it = v.begin(); it != v.end(); ++it)
    if (std::string why = resolve(it.value(), world, map); !why.empty()) return it.key() + ": " + why;
  return {};
}

void warn(const std::string& line) {
  if (App* app = App::currentOrNull()) app->warn(line);
}

}  // namespace

void ContentTemplate::armCopies() {
  if (finds.empty()) return;
  afterCopy = [this](World& world, SceneObject& copy) {
    if (!holdFinds) resolveCopyFinds(*this, world, copy);
  };
}

void resolveCopyFinds(const ContentTemplate& tmpl, World& world, SceneObject& copy,
                      const WrittenField& written) {
  if (!tmpl.root || tmpl.finds.empty()) return;
  std::unordered_map<uint64_t, ObjectId> map;
  mapIds(*tmpl.root, copy, map);
  for (const DeferredFind& f : tmpl.finds) {
    SceneObject* o = &copy;
    // Child indexes from the copy's root: {1, 0} is the first child of its second child, and an
    // empty path is the root itself.
    for (int i : f.objectPath) {
      o = i >= 0 && size_t(i) < o->children().size() ? o->children()[size_t(i)].get() : nullptr;
      if (!o) break;
    }
    if (!o || f.componentIndex < 0 || size_t(f.componentIndex) >= o->components().size()) continue;
    Component* c = o->components()[size_t(f.componentIndex)].get();
    // Asked before resolving, so a find whose field the caller has already written cannot warn.
    if (written && written(*c, *f.field)) continue;
    // `resolve` overwrites its argument, and the template must keep the find for its next copy.
    Value v = f.value;
    std::string why = resolve(v, world, map);
    if (why.empty()) why = f.field->set(c, v);
    if (!why.empty()) warn("template " + tmpl.name() + ": " + f.where + ": " + why);
  }
}

}  // namespace engine::content
