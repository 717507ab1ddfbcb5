#include "engine/content/find_path.h"
#include "engine/content/value_forms.h"

namespace engine::content {
namespace {

const TypeInfo* componentClass(std::string_view name, std::string* error) {
  const TypeInfo* t = TypeRegistry::instance().find(name);
  if (!t) {
    if (error) *error = "unknown component \"" + std::string(name) + "\"";
    return nullptr;
  }
  if (!t->isComponent) {
    if (error) *error = inQuotes(name) + " is not a component";
    return nullptr;
  }
  return t;
}

bool setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

std::optional<FindPath> parseFindPath(std::string_view text, std::string* error) {
  FindPath p;
  if (text.empty()) {
    setError(error, "empty path");
    return std::nullopt;
  }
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
    p.kind = FindPath::Kind::Type;
    p.component = componentClass(text, error);
    if (!p.component) return std::nullopt;
    return p;
  }
  std::size_t colon = rest.find(':');
  std::string_view head = rest.substr(0, colon);
  if (colon != std::string_view::npos) {
    std::string_view type = rest.substr(colon + 1);
    if (type.empty() || type.find(':') != std::string_view::npos) {
      setError(error, "malformed path \"" + std::string(text) + "\"");
      return std::nullopt;
    }
    p.component = componentClass(type, error);
    if (!p.component) return std::nullopt;
  }
  if (p.kind == FindPath::Kind::Id) {
    std::size_t slash = head.find('/');
    if (slash != std::string_view::npos) {
      p.child = std::string(head.substr(slash + 1));
      head = head.substr(0, slash);
      if (p.child.empty() || p.child.back() == '/' || p.child.find("//") != std::string::npos) {
        setError(error, "malformed path \"" + std::string(text) + "\"");
        return std::nullopt;
      }
    }
  }
  if (head.empty()) {
    setError(error, "malformed path \"" + std::string(text) + "\"");
    return std::nullopt;
  }
  p.key = std::string(head);
  return p;
}

Object* resolveFindPath(const World& world, const FindPath& path, const IdLookup& ids, std::string* error) {
  if (path.kind == FindPath::Kind::Type) {
    std::vector<Component*> all = world.findComponents(*path.component, true);
    if (all.size() == 1) return all.front();
    setError(error, all.empty() ? "no " + path.component->name + " in the scene"
                                : std::to_string(all.size()) + " " + path.component->name +
                                      " components in the scene; the path needs exactly one");
    return nullptr;
  }
  SceneObject* o = nullptr;
  switch (path.kind) {
    case FindPath::Kind::Id:
      o = ids ? ids(path.key) : nullptr;
      if (!o) {
        setError(error, "no object with id \"" + path.key + "\"");
        return nullptr;
      }
      if (!path.child.empty()) {
        Transform* t = o->transform().find(path.child);
        if (!t) {
          setError(error, "object \"" + o->name() + "\" has no child \"" + path.child + "\"");
          return nullptr;
        }
        o = &t->object();
      }
      break;
    case FindPath::Kind::Tag:
      o = world.findWithTag(path.key);
      if (!o) {
        setError(error, "no active object tagged \"" + path.key + "\"");
        return nullptr;
      }
      break;
    case FindPath::Kind::Name:
      o = world.find(path.key);
      if (!o) {
        setError(error, "no active object named \"" + path.key + "\"");
        return nullptr;
      }
      break;
    case FindPath::Kind::Type: break;
  }
  if (!path.component) return o;
  if (Component* c = o->getComponent(*path.component)) return c;
  setError(error, "object \"" + o->name() + "\" has no " + path.component->name);
  return nullptr;
}

}  // namespace engine::content
