/*
 * Reads and writes values named by text such as "PATH.member[2].x". Both directions offer the text
 * to the globals first, then split it, resolve the left part to an object or a class's statics,
 * and walk the right part token by token. A read moves between readChain, which works on live
 * objects through field descriptions, and readValueChain, which works on values already fetched; a
 * reference found in a value leads back to readChain. A write has its own loop, which ends by
 * handing a whole field value to a setter. Substitution in step values is built on these reads.
 */
#include "app/script/paths.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "app/host/bridge.h"
#include "engine/core/scene_object.h"

namespace app::script {
namespace {

using engine::Component;
using engine::Object;
using engine::SceneObject;
using engine::TypeInfo;

// One step of a member chain. The name is empty when the step starts with a bracket, as in
// "[0].x"; the indices apply from left to right.
struct Token {
  std::string name;
  std::vector<long> indices;
};

// Takes the first token off a member chain: "a[1][2].b" gives {"a", [1, 2]} and leaves "b".
bool nextToken(std::string_view& chain, Token& out, std::string* why) {
  // The chain is changed only on success, at the very end, so a caller can still quote it after a
  // failure; out may then be half filled.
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
    // from_chars must use up the whole text, so "[1a]", "[ 1]" and a number too big for long are
    // bad indices. "[-1]" does parse here and is refused later as out of range.
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size()) {
      *why = "bad index [" + std::string(digits) + "]";
      return false;
    }
    out.indices.push_back(index);
    i = close + 1;
  }
  if (i < chain.size() && chain[i] != '.') {
    *why = "unexpected \"" + std::string(chain.substr(i)) + "\" after ]";
    return false;
  }
  // Steps over the dot, so that the rest starts with a name. "a." is refused here; "a..b" leaves
  // ".b", and the next call reports the empty name.
  if (i < chain.size()) {
    ++i;
    if (i == chain.size()) {
      *why = "a member chain cannot end with \".\"";
      return false;
    }
  }
  if (out.name.empty() && out.indices.empty()) {
    *why = "empty member name";
    return false;
  }
  chain = chain.substr(i);
  return true;
}

// Short names for this file's many results.
const auto fail = &Read::nothing;
// The choice between fail and bad matters beyond the message: read turns a failed "exists" into
// false only when badPath is not set.
const auto bad = &Read::wrongPath;
const auto ok = &Read::of;

const TypeInfo& objectType() {
  return engine::typeOf<SceneObject>();
}

// A scene object is its own owner and a component belongs to its object; anything else gives null.
SceneObject* ownerOf(Object* o) {
  if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
  if (auto* c = dynamic_cast<Component*>(o)) return &c->object();
  return nullptr;
}

// Applies the indices one after another: [[1, 2], [3, 4]] with [1][0] gives [3, 4], then 3. With
// no indices the value comes back unchanged.
Read index(Value v, const std::vector<long>& indices) {
  for (long i : indices) {
    if (!v.is_array()) return fail("[" + std::to_string(i) + "] on " + engine::value::describe(v));
    if (i < 0 || size_t(i) >= v.size())
      return fail("index " + std::to_string(i) + " out of range (" + std::to_string(v.size()) + " elements)");
    // The element is taken out before v is overwritten, because it lives inside v.
    Value e = v[size_t(i)];
    v = std::move(e);
  }
  return ok(std::move(v));
}

// Position of a vector or colour part: "y" and "g" both give 1, and a name that is neither gives
// -1. The caller must still compare the result with the array's size.
int componentIndexPart(std::string_view part) {
  static const char* names[] = {"x", "y", "z", "w"};
  static const char* colours[] = {"r", "g", "b", "a"};
  for (int i = 0; i < 4; ++i)
    if (part == names[i] || part == colours[i]) return i;
  return -1;
}

bool writable(const engine::FieldInfo& f) {
  return f.set && f.access != engine::Access::ReadOnly;
}

// A one-key object with one of these keys becomes an asset wherever substitute meets it, so a new
// word here changes how such step values are read.
const char* const kAssetKinds[] = {"template", "clip", "sprite", "texture", "controller"};

}  // namespace

// "All(tag:Enemy).position.x" gives "All(tag:Enemy)" and "position.x". With an unclosed
// parenthesis the depth never returns to 0, so the whole text stays in the path and the member is
// empty.
std::pair<std::string, std::string> Paths::split(std::string_view full) {
  int depth = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == '.' && depth == 0) return {std::string(full.substr(0, i)), std::string(full.substr(i + 1))};
  }
  return {std::string(full), {}};
}

Target Paths::resolve(std::string_view path, std::string_view member) const {
  engine::content::FindContext context;
  context.ids = [this](const std::string& id) -> SceneObject* {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second.get();
  };
  // Kept apart from the lookup above, so that an id never given can be told from a known id whose
  // reference no longer yields an object.
  context.idGiven = [this](const std::string& id) { return ids_.count(id) > 0; };
  context.statics = true;
  context.member = member;
  return engine::content::findPath(app_.world(), path, context);
}

Read Paths::find(std::string_view path) const {
  Target t = resolve(path);
  if (!t.object) {
    Read r =
        fail(t.why.empty() ? "\"" + std::string(path) + "\" names a class's statics, not an object" : t.why);
    // fail has cleared badPath, so it is set again here; naming a class's statics where an object
    // is wanted counts as a wrong path too.
    r.badPath = t.badPath || t.statics;
    return r;
  }
  return ok(engine::value::ref(t.object->id()));
}

Read Paths::readValueChain(Value v, std::string_view chain) const {
  // What is not there does not exist: "exists" of a reference to something removed (or of none) is
  // false, as the removed thing's own "exists" is; every other member of it reads as none.
  auto existsOfNothing = [&] { return chain == "exists" ? ok(false) : ok(Value()); };
  while (!chain.empty()) {
    // Checked before a token is taken, so the object's own members receive the whole remaining
    // chain.
    if (engine::value::isRef(v)) {
      Object* o = Object::lookup(engine::value::refId(v));
      if (!o) return existsOfNothing();
      return readChain(o, &o->typeInfo(), o, chain);
    }
    const std::string_view member = chain;
    Token tok;
    std::string why;
    if (!nextToken(chain, tok, &why)) return bad(why);
    if (v.is_null()) {  // a record or reference that is none: none all the way
      // nextToken has already cut the chain, so it is put back before the comparison. For
      // "target.exists" with a null target the chain is "exists" again and the answer is false;
      // "target.name" reads as null.
      chain = member;
      return existsOfNothing();
    }
    // The size check lets [1, 2, 3] answer "z" with 3, while "w" falls through to the "no member"
    // failure.
    if (v.is_array() && componentIndexPart(tok.name) >= 0 &&
        size_t(componentIndexPart(tok.name)) < v.size()) {
      Value e = v[size_t(componentIndexPart(tok.name))];
      v = std::move(e);
    } else if (v.is_object() && v.contains(tok.name)) {
      Value e = v[tok.name];
      v = std::move(e);
    } else if (!tok.name.empty()) {
      return fail("no member \"" + tok.name + "\" on " + engine::value::describe(v));
    }
    Read r = index(std::move(v), tok.indices);
    if (!r.ok) return r;
    v = std::move(r.value);
  }
  return ok(std::move(v));
}

// Reads a chain from live memory. obj is set only while ptr is an object or component; inside a
// record it is null, and there "exists", "invoking", "count:" and "all:" are looked up as ordinary
// fields.
Read Paths::readChain(Object* obj, const TypeInfo* type, void* ptr, std::string_view chain) const {
  if (chain.empty()) return ok(obj ? engine::value::ref(obj->id()) : Value());
  std::string_view rest = chain;
  Token tok;
  std::string why;
  if (!nextToken(rest, tok, &why)) return bad(why);

  if (obj) {
    auto* comp = dynamic_cast<Component*>(obj);
    if (tok.name == "exists") {
      bool alive = comp ? !comp->isBeingDestroyed() : !static_cast<SceneObject*>(obj)->isBeingDestroyed();
      return rest.empty() && tok.indices.empty() ? ok(alive) : bad("\"exists\" has no members");
    }
    if (tok.name == "invoking") {
      if (!comp) return bad("\"invoking\" is a member of components, not of objects");
      Token name;
      if (rest.empty() || !nextToken(rest, name, &why) || !rest.empty() || !name.indices.empty())
        return bad("\"invoking\" is followed by one operation name: invoking.NAME");
      return ok(app_.world().invokingCount(*comp, name.name));
    }
    // These search from the owning object, so they give the same result whether obj is the object
    // or one of its components. Components being destroyed are left out.
    if (tok.name.starts_with("count:") || tok.name.starts_with("all:")) {
      bool all = tok.name.starts_with("all:");
      std::string typeName = tok.name.substr(all ? 4 : 6);
      const TypeInfo* t = engine::content::findComponentClass(typeName, &why);
      if (!t) return bad(why);
      if (!all && (!rest.empty() || !tok.indices.empty()))
        return bad("\"count:" + typeName + "\" has no members");
      std::vector<Component*> found;
      ownerOf(obj)->getComponentsInChildren(*t, false, found);
      std::erase_if(found, [](Component* c) { return c->isBeingDestroyed(); });
      if (!all) return ok(int64_t(found.size()));
      Value arr = Value::array();
      for (Component* c : found) {
        Read r = readChain(c, &c->typeInfo(), c, rest);
        if (!r.ok) return r;
        arr.push_back(std::move(r.value));
      }
      // The indices pick from the finished list: "all:Rigidbody[0].isKinematic" reads isKinematic
      // from every match and then takes the first result. One failed read therefore fails the
      // whole, even when another element was asked for.
      return index(std::move(arr), tok.indices);
    }
  }

  const engine::FieldInfo* f = type ? type->field(tok.name) : nullptr;
  // Tried only after the component's own fields, which win when both have the name. The full chain
  // is passed on, not the rest, because the token has to be looked up again on the object.
  if (!f && obj && dynamic_cast<Component*>(obj)) {
    // A component also answers for its object's members.
    SceneObject* o = ownerOf(obj);
    if (objectType().field(tok.name)) return readChain(o, &objectType(), o, chain);
  }
  if (!f) return bad("no member \"" + tok.name + "\" on " + (type ? type->name : std::string("this")));
  if (!f->isStatic && ptr == nullptr)
    return bad("\"" + tok.name + "\" is not a static member of " + type->name);

  // node takes a single index, so a chain such as "a[1][2].b" goes through the fetched value below
  // instead.
  if (f->node && !rest.empty() && tok.indices.size() <= 1) {
    // Walk into a record (or one of a list of records) without copying it.
    if (!tok.indices.empty()) {
      // Reads the list first so that a bad index is reported before node is asked for it: [5] on
      // three elements fails with "index 5 out of range (3 elements)".
      Read whole = index(f->get(ptr), tok.indices);
      if (!whole.ok) return whole;
    }
    engine::Node n = f->node(ptr, tok.indices.empty() ? -1 : int(tok.indices.front()));
    if (!n) return ok(Value());  // a record that is none reads as null
    return readChain(nullptr, n.type, n.ptr, rest);
  }
  Read r = index(f->get(ptr), tok.indices);
  if (!r.ok) return r;
  return readValueChain(std::move(r.value), rest);
}

// Count gives a number; All gives a list with the member read from each match, or references when
// there is no member. No match is not a failure: the result is 0 or an empty list.
Read Paths::readCollection(std::string_view head, std::string_view member) const {
  engine::World& w = app_.world();
  bool all = head.starts_with("All(");
  if (head.back() != ')') return bad("unclosed ( in \"" + std::string(head) + "\"");
  // Cuts off the name with its "(" and the closing ")". "All(tag:Enemy)" has 14 characters, so 9
  // are taken from position 4: "tag:Enemy".
  std::string inner(head.substr(all ? 4 : 6, head.size() - (all ? 5 : 7)));
  // The path grammar's class, tag and name forms, each standing for every match.
  auto path = engine::content::parseFindPath(inner);
  if (!path) return bad(path.error());
  using Kind = engine::content::FindPath::Kind;
  if (path->kind == Kind::Id || (path->kind != Kind::Type && path->component))
    return bad("\"" + std::string(head) + "\" takes Type, tag:Name or name:Name");
  std::vector<Object*> found;
  if (path->kind == Kind::Type) {
    for (Component* c : w.findComponents(*path->component, false)) found.push_back(c);
  } else {
    bool byTag = path->kind == Kind::Tag;
    w.forEachObject([&](SceneObject& o) {
      if (o.activeInHierarchy() && !o.isBeingDestroyed() && (byTag ? o.tag() : o.name()) == path->key)
        found.push_back(&o);
    });
  }
  if (!all) {
    if (!member.empty()) return bad("Count(...) has no members");
    return ok(int64_t(found.size()));
  }
  Value arr = Value::array();
  for (Object* o : found) {
    Read r = readChain(o, &o->typeInfo(), o, member);
    if (!r.ok) return r;
    arr.push_back(std::move(r.value));
  }
  return ok(arr);
}

Read Paths::read(std::string_view full) const {
  bool handled = false;
  // Globals come first, so a global's name hides a class of the same name.
  Read g = readGlobal(full, &handled);
  if (handled) return g;
  auto [path, member] = split(full);
  Target t = resolve(path, member);
  if (!t) {
    // This must come before the "exists" answer, or a misspelt class would pass for an object that
    // is gone.
    if (t.badPath) return bad(t.why);
    // A removed or missing object simply does not exist.
    if (member == "exists") return ok(false);
    return fail(t.why);
  }
  if (t.statics) {
    if (member.empty()) return bad("\"" + path + "\" names a class; read one of its static members");
    return readChain(nullptr, t.statics, nullptr, member);
  }
  return readChain(t.object, &t.object->typeInfo(), t.object, member);
}

// Returns "" on success. The loop keeps obj, type and ptr in step: all three change together at
// each move, and obj is null inside records and statics.
std::string Paths::write(std::string_view full, const Value& v) const {
  bool handled = false;
  std::string g = writeGlobal(full, v, &handled);
  if (handled) return g;
  auto [path, member] = split(full);
  if (member.empty()) return "set needs PATH.member";
  Target t = resolve(path, member);
  if (!t) return t.why;
  // Walk to the owner of the last member, then set it (or one element or part of it).
  std::string_view chain = member;
  Object* obj = t.object;
  const TypeInfo* type = t.statics ? t.statics : &obj->typeInfo();
  void* ptr = t.statics ? nullptr : obj;
  for (;;) {
    Token tok;
    std::string why;
    if (!nextToken(chain, tok, &why)) return why;
    const engine::FieldInfo* f = type->field(tok.name);
    // The same fallback as in readChain: a field the component lacks is looked for on its object,
    // and the walk goes on from there.
    if (!f && obj && dynamic_cast<Component*>(obj) && objectType().field(tok.name)) {
      obj = ownerOf(obj);
      type = &objectType();
      ptr = obj;
      f = type->field(tok.name);
    }
    if (!f) return "no member \"" + tok.name + "\" on " + type->name;
    if (!f->isStatic && !ptr) return "\"" + tok.name + "\" is not a static member of " + type->name;
    if (!chain.empty()) {
      // Access is checked only on the field that is finally set, so the walk may pass through a
      // read-only record or reference to a writable member.
      if (f->node && tok.indices.size() <= 1) {
        engine::Node n = f->node(ptr, tok.indices.empty() ? -1 : int(tok.indices.front()));
        if (!n) return "\"" + tok.name + "\" is none";
        obj = nullptr;
        type = n.type;
        ptr = n.ptr;
        continue;
      }
      Value cur = f->get(ptr);
      Value* slot = &cur;
      for (long ix : tok.indices) {
        if (!slot->is_array() || ix < 0 || size_t(ix) >= slot->size())
          return "index " + std::to_string(ix) + " out of range";
        slot = &(*slot)[size_t(ix)];
      }
      // A reference, perhaps one picked from a list by index, moves the walk to the object it
      // names, and the rest of the chain is read there.
      if (engine::value::isRef(*slot)) {
        Object* o = Object::lookup(engine::value::refId(*slot));
        if (!o) return "\"" + tok.name + "\" is none";
        obj = o;
        type = &o->typeInfo();
        ptr = o;
        continue;
      }
      // A part of a vector or colour: "position.x".
      Token part;
      if (!nextToken(chain, part, &why)) return why;
      int i = componentIndexPart(part.name);
      if (i < 0 || !chain.empty() || !part.indices.empty() || !slot->is_array() || size_t(i) >= slot->size())
        return "cannot write \"" + std::string(member) + "\"";
      if (!v.is_number()) return "a part of a vector or colour is a number";
      if (!writable(*f)) return "\"" + tok.name + "\" is read-only";
      (*slot)[size_t(i)] = v;
      // The setter gets the whole value, not the part. Setting "position.x" to 5 on [1, 2, 3]
      // changes the fetched value to [5, 2, 3] and sets that, so the setter runs once with the
      // other parts kept.
      return f->set(ptr, cur);
    }
    if (!writable(*f)) return "\"" + tok.name + "\" is read-only";
    if (tok.indices.empty()) return f->set(ptr, v);
    Value cur = f->get(ptr);
    Value* slot = &cur;
    for (long ix : tok.indices) {
      if (!slot->is_array() || ix < 0 || size_t(ix) >= slot->size())
        return "index " + std::to_string(ix) + " out of range";
      slot = &(*slot)[size_t(ix)];
    }
    *slot = v;
    return f->set(ptr, cur);
  }
}

// The size is part of the test: an object with "path" and some other key is ordinary data, and
// substitute only goes through its members.
bool Paths::isPathForm(const Value& v) {
  return v.is_object() && v.contains("path") && (v.size() == 1 || (v.size() == 2 && v.contains("plus")));
}

namespace {

// An empty array does not count as numbers, so it cannot serve as an offset.
bool isNumbers(const Value& v) {
  if (v.is_number()) return true;
  if (!v.is_array() || v.empty()) return false;
  for (const Value& e : v)
    if (!e.is_number()) return false;
  return true;
}

// The value read plus an offset of the same shape: a number, or an array element by element.
Read added(const Value& value, const Value& offset) {
  // Sums are made in double, so adding 1 to the integer 2 gives 3.0, a float. Arrays need equal
  // lengths: [1, 2, 3] plus [0, 0.5, 0] gives [1.0, 2.5, 3.0].
  if (value.is_number() && offset.is_number()) return ok(value.get<double>() + offset.get<double>());
  if (isNumbers(value) && value.is_array() && offset.is_array() && offset.size() == value.size()) {
    Value out = Value::array();
    for (std::size_t i = 0; i < value.size(); ++i)
      out.push_back(value[i].get<double>() + offset[i].get<double>());
    return ok(out);
  }
  // Not a wrong path, because the shape of the value read can depend on the scene.
  return fail("cannot add " + offset.dump() + " to " + Paths::show(value));
}

}  // namespace

// The special forms are tested before the general object case, which would otherwise copy them as
// plain data. Lists and objects are rebuilt member by member, keys unchanged, and the first
// failure ends the whole substitution.
Read Paths::substitute(const Value& v) const {
  if (isPathForm(v)) {
    if (!v["path"].is_string()) return bad("{\"path\": ...} takes a string");
    if (v.contains("plus") && !isNumbers(v["plus"]))
      return bad("{\"path\": ..., \"plus\": ...} adds a number or an array of numbers");
    Read r = read(v["path"].get<std::string>());
    if (!r.ok || !v.contains("plus")) return r;
    return added(r.value, v["plus"]);
  }
  if (v.is_object() && v.size() == 1 && v.contains("find")) {
    if (!v["find"].is_string()) return bad("{\"find\": ...} takes a string");
    return find(v["find"].get<std::string>());
  }
  if (v.is_object() && v.size() == 1)
    for (const char* kind : kAssetKinds)
      if (v.contains(kind)) {
        if (!v[kind].is_string()) return bad(std::string("{\"") + kind + "\": ...} takes a name");
        return ok(engine::value::asset(kind, v[kind].get<std::string>()));
      }
  if (v.is_array()) {
    Value out = Value::array();
    for (auto& e : v) {
      Read r = substitute(e);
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

// A reference to a Transform becomes one to its object, so the two compare equal, and a reference
// to something gone becomes null. Lists are handled element by element; references inside records
// stay as they are.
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
    // Transforms are shown like their object, in line with canonical: a Rigidbody on Player prints
    // as <Player:Rigidbody>, its transform as <Player>.
    if (auto* c = dynamic_cast<Component*>(o); c && !dynamic_cast<engine::Transform*>(o))
      return "<" + name + ":" + c->typeInfo().name + ">";
    return "<" + name + ">";
  }
  if (engine::value::isAsset(v) && v["$asset"].is_string() && v["name"].is_string())
    return "<" + v["$asset"].get<std::string>() + " " + v["name"].get<std::string>() + ">";
  if (v.is_number_float()) {
    char buf[32];
    // Six significant digits hide rounding noise: 0.30000000000000004 prints as 0.3, and 3.0 as 3.
    std::snprintf(buf, sizeof buf, "%.6g", v.get<double>());
    return buf;
  }
  if (v.is_array()) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + show(v[i]);
    return s + "]";
  }
  if (v.is_object()) {
    std::string s = "{";
    bool first = true;
    for (auto& [k, e] : v.items()) {
      s += (first ? "" : ", ") + Value(k).dump() + ": " + show(e);
      first = false;
    }
    return s + "}";
  }
  return v.dump();
}

}  // namespace app::script
