/*
 * Parses path text into a FindPath and looks that up in a World. Parsing needs only the type
 * information, so a parsed path can be kept and given to findParsed again, while findPath does
 * both steps in one call. The kind of the path picks the lookup: a class goes to findOfClass,
 * while an id, tag or name first yields an object, from which the wanted component is then taken.
 * Failures come back as text, with badPath telling a wrong path from a scene that lacks the thing.
 */
#include "engine/content/find_path.h"

#include "engine/content/value_forms.h"

namespace engine::content {
namespace {

// error may be null, in which case the reason is dropped.
bool setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Follows the base classes too, so a class that only inherits a static field or operation counts.
bool hasStatics(const TypeInfo& type) {
  for (auto& f : type.fields)
    if (f.isStatic) return true;
  for (auto& o : type.ops)
    if (o.isStatic) return true;
  return type.base && hasStatics(*type.base);
}

// Whether the first name of a member chain is a static field or operation of `type`.
bool namesStatic(const TypeInfo& type, std::string_view member) {
  if (member.empty()) return false;
  // For "savedDataGames[0].name" this is "savedDataGames"; with neither '.' nor '[' the whole
  // member is the name.
  std::string_view name = member.substr(0, member.find_first_of(".["));
  const FieldInfo* f = type.field(name);
  const OpInfo* op = type.op(name);
  return (f && f->isStatic) || (op && op->isStatic);
}

Found notFound(std::string why, bool badPath) {
  Found f;
  f.why = std::move(why);
  f.badPath = badPath;
  return f;
}

// The one component of a class in the scene, or the class's statics where the context allows them.
Found findOfClass(const World& world, const TypeInfo& type, const FindContext& context) {
  Found f;
  // Comes before the scene search: a static member needs no instance, so it is reachable however
  // many components of the class exist.
  if (context.statics && (!type.isComponent || namesStatic(type, context.member))) {
    f.statics = &type;
    return f;
  }
  std::vector<Component*> all = world.findComponents(type, true);
  if (all.size() == 1) {
    f.object = all.front();
    return f;
  }
  // With no component in the scene, the class itself is the answer if it has statics. Two or more
  // components fail below with their count.
  if (all.empty() && context.statics && hasStatics(type)) {
    f.statics = &type;
    return f;
  }
  f.why = all.empty() ? "no " + type.name + " in the scene"
                      : std::to_string(all.size()) + " " + type.name +
                            " components in the scene; the path needs exactly one";
  return f;
}

}  // namespace

const TypeInfo* findComponentClass(std::string_view name, std::string* error) {
  if (name == "Transform") return &typeOf<Transform>();
  const TypeInfo* t = TypeRegistry::instance().find(name);
  if (!t) {
    setError(error, "unknown component \"" + std::string(name) + "\"");
    return nullptr;
  }
  if (!t->isComponent) {
    setError(error, inQuotes(name) + " is not a component");
    return nullptr;
  }
  return t;
}

Result<FindPath> parseFindPath(std::string_view text, bool classes) {
  FindPath p;
  if (text.empty()) return fail("empty path");
  const auto malformed = [&] { return fail("malformed path \"" + std::string(text) + "\""); };
  std::string_view rest;
  if (text.front() == '#') {
    p.kind = FindPath::Kind::Id;
    rest = text.substr(1);
  } else if (text.rfind("tag:", 0) == 0) {
    p.kind = FindPath::Kind::Tag;
    rest = text.substr(4);
  } else if (text.rfind("name:", 0) == 0) {
    p.kind = FindPath::Kind::Name;
    rest = text.substr(5);
  } else {
    // A class by itself: registered classes only (the transform is every object's, never the one).
    p.kind = FindPath::Kind::Type;
    std::string why;
    if (classes) {
      p.component = TypeRegistry::instance().find(text);
      if (!p.component) why = "unknown class \"" + std::string(text) + "\"";
    } else if (text != "Transform") {
      p.component = findComponentClass(text, &why);
    } else {
      why = "unknown component \"Transform\"";
    }
    if (!p.component) return fail(std::move(why));
    return p;
  }
  // "#door/Handle:Light" has the head "door/Handle" and the class Light; the id "door" and the
  // child "Handle" are split apart below. A second ':' is refused, so no key can hold one.
  std::size_t colon = rest.find(':');
  std::string_view head = rest.substr(0, colon);
  if (colon != std::string_view::npos) {
    std::string_view type = rest.substr(colon + 1);
    if (type.empty() || type.find(':') != std::string_view::npos) return malformed();
    std::string why;
    p.component = findComponentClass(type, &why);
    if (!p.component) return fail(std::move(why));
  }
  // Only ids take a child path; in a tag or name a '/' stays part of the key.
  if (p.kind == FindPath::Kind::Id) {
    std::size_t slash = head.find('/');
    if (slash != std::string_view::npos) {
      p.child = std::string(head.substr(slash + 1));
      head = head.substr(0, slash);
      if (p.child.empty() || p.child.back() == '/' || p.child.find("//") != std::string::npos)
        return malformed();
    }
  }
  // Catches "tag:" and "#/Handle", which give nothing to look up.
  if (head.empty()) return malformed();
  p.key = std::string(head);
  return p;
}

Found findPath(const World& world, std::string_view text, const FindContext& context) {
  // A class that is no component gets through parsing only where statics are allowed.
  Result<FindPath> path = parseFindPath(text, context.statics);
  if (!path) return notFound(path.error(), true);
  return findParsed(world, *path, context);
}

Found findParsed(const World& world, const FindPath& parsed, const FindContext& context) {
  const FindPath* path = &parsed;
  // A Type path must have its component set, as parseFindPath ensures; a default-made FindPath has
  // this kind with a null class.
  if (path->kind == FindPath::Kind::Type) return findOfClass(world, *path->component, context);
  SceneObject* o = nullptr;
  switch (path->kind) {
    case FindPath::Kind::Id:
      // Without a lookup function every id counts as not found.
      o = context.ids ? context.ids(path->key) : nullptr;
      if (!o) {
        // An id that was once given means the scene has changed, not that the path is wrong, hence
        // the different badPath.
        if (context.idGiven && context.idGiven(path->key))
          return notFound("the object \"#" + path->key + "\" has been removed", false);
        return notFound("no object has the id \"" + path->key + "\"", true);
      }
      if (!path->child.empty()) {
        Transform* t = o->transform().find(path->child);
        if (!t) return notFound("object \"" + o->name() + "\" has no child \"" + path->child + "\"", false);
        o = &t->object();
      }
      break;
    case FindPath::Kind::Tag:
      o = world.findWithTag(path->key);
      if (!o) return notFound("no active object tagged \"" + path->key + "\"", false);
      break;
    case FindPath::Kind::Name:
      o = world.find(path->key);
      if (!o) return notFound("no active object named \"" + path->key + "\"", false);
      break;
    case FindPath::Kind::Type:
      break;
  }
  Found f;
  // If getComponent gives null, object stays null and why names the class that is missing.
  if (!path->component) {
    f.object = o;
  } else if (path->component == &typeOf<Transform>()) {
    f.object = &o->transform();
  } else if (!(f.object = o->getComponent(*path->component))) {
    f.why = "object \"" + o->name() + "\" has no " + path->component->name;
  }
  return f;
}

// Leaves statics off and idGiven unset, so an id whose object is gone reads as unknown. On success
// error is left untouched.
Object* resolveFindPath(const World& world, const FindPath& path, const IdLookup& ids, std::string* error) {
  FindContext context;
  context.ids = ids;
  Found f = findParsed(world, path, context);
  if (!f.object) setError(error, f.why);
  return f.object;
}

}  // namespace engine::content
