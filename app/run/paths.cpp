/*
 * Reads and writes the running game's state by text paths. A path is split at its first dot
 * outside parentheses: the head names a global such as Time or Count(...), or is resolved to an
 * object or a type's static members, and the rest is a member chain. readChain walks that chain
 * through type information and readValueChain walks values already fetched; each hands over to the
 * other when the chain passes from object to value or from reference to object. Failures travel as
 * text, in a Read or as the string that write returns.
 */
#include "app/run/paths.h"

#include <charconv>
#include <cstdio>

#include "app/run/bridge.h"
#include "engine/core/scene_object.h"

namespace app::run {
namespace {

using engine::Component;
using engine::Object;
using engine::SceneObject;
using engine::TypeInfo;

struct Token {
  std::string name;
  std::vector<long> indices;
};

// Takes the first token off a member chain: "a[1][2].b" gives {"a", [1, 2]} and leaves "b".
bool nextToken(std::string_view& chain, Token& out, std::string* why) {
  out = {};
  size_t i = 0;
  while (i < chain.size() && chain[i] != '.' && chain[i] != '[') ++i;
  out.name = std::string(chain.substr(0, i));
  while (i < chain.size() && chain[i] == '[') {
    size_t close = chain.find(']', i);
    if (close == std::string_view::npos) {
      *why = "unclosed [ in \"" + std::string(chain) + "\"";
      return false;
    }
    long index = 0;
    auto digits = chain.substr(i + 1, close - i - 1);
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole text between the brackets must be a number, so "[]" and "[2x]" are both refused.
    if (ec != std::errc() || p != digits.data() + digits.size()) {
      *why = "bad index [" + std::string(digits) + "]";
      return false;
    }
    out.indices.push_back(index);
    i = close + 1;
  }
  if (i < chain.size() && chain[i] == '.') ++i;
  // The caller's view moves on only here, after every check, so a failed call leaves the chain as
  // it was.
  chain = chain.substr(i);
  return true;
}

Read fail(std::string why) { return Read{false, Value(), std::move(why)}; }
Read ok(Value v) { return Read{true, std::move(v), {}}; }

const TypeInfo& objectType() { return engine::typeOf<SceneObject>(); }

// The scene object behind either kind of object: itself, or the one a component sits on; null for
// anything else.
SceneObject* ownerOf(Object* o) {
  if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
  if (auto* c = dynamic_cast<Component*>(o)) return &c->object();
  return nullptr;
}

Read index(Value v, const std::vector<long>& indices) {
  for (long i : indices) {
    if (!v.is_array()) return fail("[" + std::to_string(i) + "] on " + engine::value::describe(v));
    if (i < 0 || size_t(i) >= v.size()) return fail("index " + std::to_string(i) + " out of range (" + std::to_string(v.size()) + ")");
    // The element is copied out first, so v is not assigned from a part of itself.
    Value e = v[size_t(i)];
    v = std::move(e);
  }
  return ok(std::move(v));
}

// The place of a vector or colour part: "y" and "g" both give 1, an unknown name -1. Callers still
// compare it with the array's size, since "w" means nothing on three numbers.
int componentIndexPart(std::string_view part) {
  static const char* names[] = {"x", "y", "z", "w"};
  static const char* colours[] = {"r", "g", "b", "a"};
  for (int i = 0; i < 4; ++i)
    if (part == names[i] || part == colours[i]) return i;
  return -1;
}

}  // namespace

std::pair<std::string, std::string> Paths::split(std::string_view full) {
  // Dots inside parentheses belong to the head: "All(name:a.b).position" splits into
  // "All(name:a.b)" and "position". With no dot outside them the second part is empty.
  int depth = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == '.' && depth == 0) return {std::string(full.substr(0, i)), std::string(full.substr(i + 1))};
  }
  return {std::string(full), {}};
}

// Accepts "#id" with an optional "/child" path, "tag:" or "name:" with a value, or a bare type
// name; the first three may end in ":Type" to pick a component. A failure leaves both object and
// statics unset and puts the reason in `why`.
Target Paths::resolve(std::string_view path) const {
  engine::World& world = app_.world();
  Target t;
  auto withType = [&](SceneObject* o, std::string_view typeName) -> Target {
    Target r;
    if (!o) {
      r.why = "nothing at \"" + std::string(path) + "\"";
      return r;
    }
    if (typeName.empty()) {
      r.object = o;
      return r;
    }
    const TypeInfo* type = engine::TypeRegistry::instance().find(typeName);
    if (!type || !type->isComponent) {
      r.why = "unknown component type \"" + std::string(typeName) + "\"";
      return r;
    }
    if (type == &engine::typeOf<engine::Transform>()) {
      r.object = &o->transform();
      return r;
    }
    r.object = o->getComponent(*type);
    if (!r.object) r.why = "\"" + o->name() + "\" has no " + type->name;
    return r;
  };
  auto splitType = [](std::string_view rest) -> std::pair<std::string_view, std::string_view> {
    size_t colon = rest.rfind(':');
    // Names may hold "(Clone)" but not colons; a type follows the last colon.
    if (colon == std::string_view::npos) return {rest, {}};
    return {rest.substr(0, colon), rest.substr(colon + 1)};
  };

  if (path.starts_with("#")) {
    auto [where, type] = splitType(path.substr(1));
    size_t slash = where.find('/');
    // Without a slash the position is npos, and substr then takes the whole text as the id.
    std::string id(where.substr(0, slash));
    auto it = ids_.find(id);
    if (it == ids_.end()) {
      t.why = "no object with id \"" + id + "\"";
      return t;
    }
    // The id is known but its object may be gone; the two cases get different messages, so a
    // mistyped id can be told from a removed object.
    SceneObject* o = it->second.get();
    if (!o) {
      t.why = "the object \"#" + id + "\" has been removed";
      return t;
    }
    if (slash != std::string_view::npos) {
      engine::Transform* child = o->transform().find(where.substr(slash + 1));
      if (!child) {
        t.why = "\"#" + id + "\" has no child \"" + std::string(where.substr(slash + 1)) + "\"";
        return t;
      }
      o = &child->object();
    }
    return withType(o, type);
  }
  if (path.starts_with("tag:") || path.starts_with("name:")) {
    bool byTag = path.starts_with("tag:");
    auto [name, type] = splitType(path.substr(byTag ? 4 : 5));
    SceneObject* o = byTag ? world.findWithTag(name) : world.find(name);
    if (!o) {
      t.why = std::string("no active object ") + (byTag ? "tagged \"" : "named \"") + std::string(name) + "\"";
      return t;
    }
    return withType(o, type);
  }
  const TypeInfo* type = engine::TypeRegistry::instance().find(path);
  if (!type) {
    t.why = "unknown type or path \"" + std::string(path) + "\"";
    return t;
  }
  if (type->isComponent) {
    auto all = world.findComponents(*type, true);
    // A bare component type stands for an object only when the scene holds exactly one; choosing
    // among several would make the result depend on search order.
    if (all.size() == 1) {
      t.object = all.front();
      return t;
    }
    bool hasStatics = false;
    for (auto& f : type->fields) hasStatics |= f.isStatic;
    for (auto& o : type->ops) hasStatics |= o.isStatic;
    // With no instance, static fields or operations still give the type something to offer. With
    // two or more the path stays ambiguous and fails, even if the type has statics.
    if (all.empty() && hasStatics) {
      t.statics = type;
      return t;
    }
    t.why = all.empty() ? "no " + type->name + " in the scene"
                        : std::to_string(all.size()) + " " + type->name + " components in the scene (need one)";
    return t;
  }
  // A type that is not a component is not searched for in the scene; it is reachable through its
  // static members.
  t.statics = type;
  return t;
}

Read Paths::find(std::string_view path) const {
  Target t = resolve(path);
  // A path that resolves to statics has no object and no reason either, so the message is made
  // here.
  if (!t.object) return fail(t.why.empty() ? "\"" + std::string(path) + "\" is not an object" : t.why);
  return ok(engine::value::ref(t.object->id()));
}

Read Paths::readValueChain(Value v, std::string_view chain) const {
  while (!chain.empty()) {
    // Tested before each step, so a reference met midway passes the rest of the chain to the live
    // object. When the chain is already used up, the reference itself is the result.
    if (engine::value::isRef(v)) {
      Object* o = Object::lookup(engine::value::refId(v));
      if (!o) return ok(Value());  // a reference to something removed reads as none
      return readChain(o, &o->typeInfo(), o, chain);
    }
    Token tok;
    std::string why;
    if (!nextToken(chain, tok, &why)) return fail(why);
    // The token is parsed before this test, so a malformed chain is an error even on null, while a
    // well-formed one reads as null.
    if (v.is_null()) return ok(Value());
    // Lets "position.y" read element 1 of [4, 5, 6], which is 5; a part beyond the array's size
    // falls through to the member lookup and its error.
    if (v.is_array() && componentIndexPart(tok.name) >= 0 && size_t(componentIndexPart(tok.name)) < v.size()) {
      Value e = v[size_t(componentIndexPart(tok.name))];
      v = std::move(e);
    } else if (v.is_object() && v.contains(tok.name)) {
      Value e = v[tok.name];
      v = std::move(e);
    } else {
      return fail("no member \"" + tok.name + "\" on " + engine::value::describe(v));
    }
    Read r = index(std::move(v), tok.indices);
    if (!r.ok) return r;
    v = std::move(r.value);
  }
  return ok(std::move(v));
}

// `obj` is the live object, or null while walking a record or a type's statics; `ptr` is the
// storage the fields are read from, and is null for statics. `type` must describe what `ptr`
// points to.
Read Paths::readChain(Object* obj, const TypeInfo* type, void* ptr, std::string_view chain) const {
  if (chain.empty()) return ok(obj ? engine::value::ref(obj->id()) : Value());
  std::string_view rest = chain;
  Token tok;
  std::string why;
  if (!nextToken(rest, tok, &why)) return fail(why);

  if (obj) {
    auto* comp = dynamic_cast<Component*>(obj);
    // This name and the special ones below are tried before the type's fields, so they hide a
    // field of the same name.
    if (tok.name == "exists") return ok(comp ? !comp->isBeingDestroyed() : !static_cast<SceneObject*>(obj)->isBeingDestroyed());
    if (comp && tok.name == "invoking") {
      // The token after "invoking" is taken as the operation's name, not as a member to read.
      Token name;
      if (!nextToken(rest, name, &why) || name.name.empty()) return fail("invoking needs an operation name");
      return ok(app_.world().invokingCount(*comp, name.name));
    }
    if (tok.name.starts_with("count:") || tok.name.starts_with("all:")) {
      bool all = tok.name.starts_with("all:");
      std::string typeName = tok.name.substr(all ? 4 : 6);
      const TypeInfo* t = engine::TypeRegistry::instance().find(typeName);
      if (!t) return fail("unknown type \"" + typeName + "\"");
      std::vector<Component*> found;
      ownerOf(obj)->getComponentsInChildren(*t, false, found);
      if (!all) return ok(int64_t(found.size()));
      Value arr = Value::array();
      for (Component* c : found) {
        // The rest of the chain is read on each component found, and one failure fails the whole
        // list.
        Read r = readChain(c, &c->typeInfo(), c, rest);
        if (!r.ok) return r;
        arr.push_back(std::move(r.value));
      }
      // The index applies to the finished list: "all:Light[0].color" collects every colour found,
      // then takes the first.
      return index(std::move(arr), tok.indices);
    }
  }

  const engine::FieldInfo* f = type ? type->field(tok.name) : nullptr;
  if (!f && obj && dynamic_cast<Component*>(obj)) {
    // A component also answers for its object's members.
    SceneObject* o = ownerOf(obj);
    // Passes on the full chain rather than `rest`, because the owner has to look up the same name
    // again. The owner is no component, so this fallback happens once at most.
    return readChain(o, &objectType(), o, chain);
  }
  if (!f) return fail("no member \"" + tok.name + "\" on " + (type ? type->name : std::string("this")));
  if (f->isStatic == false && ptr == nullptr) return fail("\"" + tok.name + "\" is not a static member");

  if (f->node && (!rest.empty() || !tok.indices.empty())) {
    // Walk into a record (or a list of records) without copying it.
    engine::Node n = tok.indices.empty() ? f->node(ptr, -1) : f->node(ptr, int(tok.indices.front()));
    if (n) {
      std::vector<long> more(tok.indices.begin() + (tok.indices.empty() ? 0 : 1), tok.indices.end());
      // A node takes one index. For "grid[1][2]" an index is left over, so the read goes on below
      // with a fetched value and applies both there.
      if (more.empty()) return readChain(nullptr, n.type, n.ptr, rest);
    } else if (tok.indices.size() <= 1) {
      return ok(Value());  // a record that is none reads as null
    }
  }
  Read r = index(f->get(ptr), tok.indices);
  if (!r.ok) return r;
  return readValueChain(std::move(r.value), rest);
}

// Sets `handled` as soon as the head is one of the global names, even if the member turns out
// wrong, so the caller reports that error instead of trying the head as a type.
Read Paths::readGlobal(std::string_view full, bool* handled) const {
  *handled = true;
  engine::World& w = app_.world();
  const engine::Time& t = w.time();
  auto [head, member] = split(full);
  auto num = [](double d) { return Value(d); };
  if (head == "Time") {
    if (member == "time") return ok(num(t.time));
    if (member == "unscaledTime") return ok(num(t.unscaledTime));
    if (member == "timeScale") return ok(num(t.timeScale));
    if (member == "frameCount") return ok(t.frameCount);
    if (member == "realtimeSinceStartup") return ok(num(t.realtimeSinceStartup));
    if (member == "timeSinceLevelLoad") return ok(num(t.timeSinceLevelLoad));
    if (member == "deltaTime") return ok(num(t.deltaTime));
    if (member == "fixedDeltaTime") return ok(num(t.fixedDeltaTime));
    return fail("no member \"" + member + "\" on Time");
  }
  if (head == "App") {
    if (member == "quitRequested") return ok(app_.quitRequested);
    if (member == "targetFrameRate") return ok(app_.targetFrameRate);
    if (member == "vSyncCount") return ok(app_.vSyncCount);
    if (member == "antiAliasing") return ok(app_.antiAliasing);
    if (member == "sleepTimeout") return ok(app_.sleepTimeout);
    if (member == "platform") return ok(app_.platform);
    return fail("no member \"" + member + "\" on App");
  }
  if (head == "Scene") {
    if (member == "name") return ok(w.activeScene().name);
    if (member == "buildIndex") return ok(w.activeScene().buildIndex);
    return fail("no member \"" + member + "\" on Scene");
  }
  if (head == "Save") {
    std::string why;
    Value slots = readSave(app_, &why);
    // Answered before the error text is looked at, so asking whether a save exists does not fail
    // on one that could not be read.
    if (member == "exists") return ok(!slots.is_null());
    if (!why.empty()) return fail(why);
    if (slots.is_null()) return ok(Value());
    // The slots are wrapped in an object under their own name, so "slots[0].level" goes through
    // the ordinary chain walk.
    if (member.starts_with("slots")) return readValueChain(Value{{"slots", slots}}, member);
    return fail("no member \"" + member + "\" on Save");
  }
  if (head == "Log" && member.empty()) {
    Value lines = Value::array();
    for (auto& l : app_.logLines()) lines.push_back(l);
    return ok(lines);
  }
  // A key that was never set reads as null, which keeps it apart from a stored 0.
  if (head == "Settings") return ok(app_.settings().hasKey(member) ? Value(app_.settings().getInt(member)) : Value());
  if (head.starts_with("Count(") || head.starts_with("All(")) {
    bool all = head.starts_with("All(");
    if (head.back() != ')') return fail("unclosed ( in \"" + head + "\"");
    // Cuts off the prefix and the closing parenthesis: "All(Light)" has 10 characters, so 10 - 5 =
    // 5 are taken from position 4, giving "Light".
    std::string inner = head.substr(all ? 4 : 6, head.size() - (all ? 5 : 7));
    std::vector<Object*> found;
    if (inner.starts_with("tag:") || inner.starts_with("name:")) {
      bool byTag = inner.starts_with("tag:");
      std::string name = inner.substr(byTag ? 4 : 5);
      w.forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && !o.isBeingDestroyed() && (byTag ? o.tag() : o.name()) == name) found.push_back(&o);
      });
    } else {
      const engine::TypeInfo* type = engine::TypeRegistry::instance().find(inner);
      if (!type) return fail("unknown type \"" + inner + "\"");
      for (Component* c : w.findComponents(*type, false)) found.push_back(c);
    }
    if (!all) {
      if (!member.empty()) return fail("Count(...) has no members");
      return ok(int64_t(found.size()));
    }
    Value arr = Value::array();
    for (Object* o : found) {
      // With no member the chain is empty, and the list holds references to the objects
      // themselves.
      Read r = readChain(o, &o->typeInfo(), o, member);
      if (!r.ok) return r;
      arr.push_back(std::move(r.value));
    }
    return ok(arr);
  }
  *handled = false;
  return {};
}

Read Paths::read(std::string_view full) const {
  bool handled = false;
  Read g = readGlobal(full, &handled);
  // Globals come first, so a type with the same name as one of them cannot be reached by a bare
  // path.
  if (handled) return g;
  auto [path, member] = split(full);
  Target t = resolve(path);
  if (!t) {
    // A removed or missing object simply does not exist.
    if (member == "exists") return ok(false);
    return fail(t.why);
  }
  if (t.statics) return readChain(nullptr, t.statics, nullptr, member);
  return readChain(t.object, &t.object->typeInfo(), t.object, member);
}

// Sets one member, list element or vector part. Its own failures come back as text; otherwise the
// result is whatever the field's setter returns.
std::string Paths::write(std::string_view full, const Value& v) const {
  auto [path, member] = split(full);
  Target t = resolve(path);
  if (!t) return t.why;
  // Walk to the owner of the last member, then set it (or one element or part of it).
  std::string_view chain = member;
  Object* obj = t.object;
  const TypeInfo* type = t.statics ? t.statics : &obj->typeInfo();
  void* ptr = obj;
  for (;;) {
    Token tok;
    std::string why;
    if (!nextToken(chain, tok, &why)) return why;
    const engine::FieldInfo* f = type->field(tok.name);
    if (!f && obj && dynamic_cast<Component*>(obj)) {
      // Object, type and storage pointer change together, here and at each step below; the next
      // lookup uses all three, and a stale one would read a field from the wrong memory.
      obj = ownerOf(obj);
      type = &objectType();
      ptr = obj;
      f = type->field(tok.name);
    }
    if (!f) return "no member \"" + tok.name + "\" on " + type->name;
    // Something follows this token, either another member or a second index, so this field is a
    // step on the way or a value to be changed in part.
    if (!chain.empty() || tok.indices.size() > 1) {
      if (f->node) {
        engine::Node n = f->node(ptr, tok.indices.empty() ? -1 : int(tok.indices.front()));
        if (!n) return "\"" + tok.name + "\" is none";
        obj = nullptr;
        type = n.type;
        ptr = n.ptr;
        continue;
      }
      Value cur = f->get(ptr);
      // The reference is followed and the walk goes on in the other object, so the write lands
      // there and this field keeps its value.
      if (engine::value::isRef(cur) && tok.indices.empty()) {
        Object* o = Object::lookup(engine::value::refId(cur));
        if (!o) return "\"" + tok.name + "\" is none";
        obj = o;
        type = &o->typeInfo();
        ptr = o;
        continue;
      }
      // A part of a vector or colour: "position.x".
      Token part;
      std::string_view rest = chain;
      if (!nextToken(rest, part, &why)) return why;
      int i = componentIndexPart(part.name);
      // `cur` is a fetched value and `slot` points into it, so the part is changed there and the
      // whole handed back: writing 5 to "position.x" over [1, 2, 3] sets [5, 2, 3].
      Value* slot = &cur;
      for (long ix : tok.indices) {
        if (!slot->is_array() || ix < 0 || size_t(ix) >= slot->size()) return "index out of range";
        slot = &(*slot)[size_t(ix)];
      }
      if (i < 0 || !rest.empty() || !slot->is_array() || size_t(i) >= slot->size()) return "cannot write \"" + std::string(member) + "\"";
      (*slot)[size_t(i)] = v;
      // The change so far is confined to the fetched value, so refusing at this point leaves the
      // field alone.
      if (!f->set || f->access == engine::Access::ReadOnly) return "\"" + tok.name + "\" is read-only";
      return f->set(ptr, cur);
    }
    if (!f->set || f->access == engine::Access::ReadOnly) return "\"" + tok.name + "\" is read-only";
    if (tok.indices.empty()) return f->set(ptr, v);
    Value cur = f->get(ptr);
    long ix = tok.indices.front();
    if (!cur.is_array() || ix < 0 || size_t(ix) >= cur.size()) return "index " + std::to_string(ix) + " out of range";
    // One element is written by fetching the list, replacing the entry and setting it whole, so
    // the setter sees the complete value.
    cur[size_t(ix)] = v;
    return f->set(ptr, cur);
  }
}

Read Paths::substitute(const Value& v) const {
  // An object counts as a path only when "path" is its single key and holds a string: {"path":
  // "Time.time"} becomes the number, while one with a second key is kept and its members are
  // substituted in turn.
  if (v.is_object() && v.size() == 1 && v.contains("path") && v["path"].is_string()) return read(v["path"].get<std::string>());
  if (v.is_object() && v.size() == 1 && v.contains("find") && v["find"].is_string()) return find(v["find"].get<std::string>());
  if (v.is_array()) {
    Value out = Value::array();
    for (auto& e : v) {
      Read r = substitute(e);
      // The first entry that fails ends the work, and no partly filled list is returned.
      if (!r.ok) return r;
      out.push_back(std::move(r.value));
    }
    return ok(out);
  }
  if (v.is_object()) {
    Value out = Value::object();
    for (auto& [k, e] : v.items()) {
      Read r = substitute(e);
      if (!r.ok) return r;
      out[k] = std::move(r.value);
    }
    return ok(out);
  }
  return ok(v);
}

// Brings values into one form for comparing: a transform's reference becomes its object's, and a
// reference to something removed becomes null. Lists are treated entry by entry; a plain object is
// returned as it is, with whatever references it holds.
Value canonical(const Value& v) {
  if (engine::value::isRef(v)) {
    Object* o = Object::lookup(engine::value::refId(v));
    if (!o) return Value();
    if (auto* t = dynamic_cast<engine::Transform*>(o)) return engine::value::ref(t->object().id());
    return v;
  }
  if (v.is_array()) {
    Value out = Value::array();
    for (auto& e : v) out.push_back(canonical(e));
    return out;
  }
  return v;
}

std::string Paths::show(const Value& v) {
  if (engine::value::isRef(v)) {
    Object* o = Object::lookup(engine::value::refId(v));
    if (!o) return "none";
    SceneObject* owner = ownerOf(o);
    std::string name = owner ? owner->name() : "?";
    // A component shows as "<Door:Light>", but a transform shows like its object, "<Door>", in
    // line with canonical, which treats the two as one.
    if (auto* c = dynamic_cast<Component*>(o); c && !dynamic_cast<engine::Transform*>(o))
      return "<" + name + ":" + c->typeInfo().name + ">";
    return "<" + name + ">";
  }
  if (engine::value::isAsset(v)) return "<" + v["$asset"].get<std::string>() + " " + v["name"].get<std::string>() + ">";
  if (v.is_number_float()) {
    char buf[32];
    // Six significant digits hide rounding noise: 0.1 + 0.2 shows as 0.3. Whole numbers are not
    // floats here and go to dump.
    std::snprintf(buf, sizeof buf, "%.6g", v.get<double>());
    return buf;
  }
  if (v.is_array()) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + show(v[i]);
    return s + "]";
  }
  return v.dump();
}

}  // namespace app::run
