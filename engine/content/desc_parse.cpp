/*
 * Reads a JSON value into the FileDesc, ObjectDesc or OverrideDesc form, sending faults to a
 * ProblemList and carrying on with what is still usable. Each public function makes one Parser,
 * whose object count and id table therefore span one document. Parser::object calls itself for
 * children and passes component lists and override maps down to componentType and field, which
 * look names up in the type information. The overloads that take an rvalue set takesValues, and
 * field then moves JSON values out of the document, so a value has to be checked before it is
 * taken.
 */
#include "engine/content/desc_parse.h"

#include <array>
#include <cmath>
#include <map>

#include "engine/content/value_forms.h"

namespace engine::content {
namespace {

// The keys an object may have: those of both kinds, then an object's own, then an instance's own.
enum Key : signed char {
  kName,
  kId,
  kTag,
  kLayer,
  kActive,
  kNavigation,
  kPosition,
  kRotation,
  kScale,
  kParent,
  kComponents,
  kChildren,  // an object's
  kTemplate,
  kOverride,  // an instance's
  // Follows the last key, so its value, 14, is the number of keys and sizes the tables below.
  kKeyCount,
  kUnknown = -1
};
// Kept in the order of Key, because keyOf turns an index in this table straight into the
// enumerator. A key added to one needs its entry at the same place in the other; an entry left out
// would be a null pointer that keyOf compares with.
constexpr std::array<const char*, kKeyCount> kKeys = {
    "name",     "id",    "tag",    "layer",      "active",   "navigation", "position",
    "rotation", "scale", "parent", "components", "children", "template",   "override"};

// Gives kUnknown for a key not in the table. That is -1, so callers test for it before they index
// with the result.
Key keyOf(const std::string& k) {
  for (int i = 0; i < kKeyCount; ++i)
    if (k == kKeys[size_t(i)]) return Key(i);
  return kUnknown;
}

class Parser {
 public:
  Parser(const std::string& label, ProblemList& problems) : label_(label), problems_(problems) {}
  /// The document is the parse's own: field values are moved out of it rather than copied.
  bool takesValues = false;

  void report(const std::string& object, const std::string& component, const std::string& field,
              const std::string& reason) {
    // The two zeros stand where this parser has no numbers to give; a problem is located by object
    // path, component and field instead.
    problems_.add({label_, 0, 0, object, component, field, reason});
  }

  // Parses one object or instance and, through its children, the tree below it. fallbackPath names
  // it in problems until its own name is known, parentPath is empty at a root, and depth is 0
  // there. Nothing is returned when the value is no object, the file is over its object limit or
  // the template name is unusable; lesser faults are reported and only the faulty part is dropped.
  std::optional<ObjectDesc> object(const Value& v, const std::string& fallbackPath,
                                   const std::string& parentPath, int depth) {
    if (!v.is_object()) {
      report(fallbackPath, "", "", "expected an object, got " + value::describe(v));
      return std::nullopt;
    }
    // Counts across the whole document. The first object past the limit is reported and later ones
    // are dropped silently, so a huge file does not add a problem for each of them.
    if (++objects_ > kMaxObjectsPerFile) {
      if (objects_ == kMaxObjectsPerFile + 1)
        report(fallbackPath, "", "",
               "more than " + std::to_string(kMaxObjectsPerFile) + " objects in one file");
      return std::nullopt;
    }
    // One pass over the members finds each key's value; what follows asks no more of the map.
    std::array<const Value*, kKeyCount> member{};
    // Set when some key does not belong here, so that the second pass over the members further
    // down runs only for objects with something to report.
    bool strays = false;
    for (auto it = v.begin(); it != v.end(); ++it) {
      const Key k = keyOf(it.key());
      if (k == kUnknown)
        strays = true;
      else
        member[size_t(k)] = &it.value();
    }
    // The presence of "template" alone decides the kind, whatever its value; a bad value then
    // fails the object rather than turning it into a plain one.
    const bool instance = member[kTemplate] != nullptr;
    // An instance takes its components and children from its template, and a plain object has
    // nothing to override, so these known keys count as strays too.
    strays = strays || (instance ? member[kComponents] || member[kChildren] : member[kOverride] != nullptr);
    std::string templateName;
    if (instance) {
      const Value& t = *member[kTemplate];
      if (!t.is_string()) {
        report(fallbackPath, "", "template",
               "expected a template name (a string), got " + value::describe(t));
        return std::nullopt;
      }
      templateName = t.get<std::string>();
      if (std::string e = checkContentName(templateName); !e.empty()) {
        report(fallbackPath, "", "template", "template name " + e);
        return std::nullopt;
      }
    }
    ObjectDesc d;
    d.templateName = std::move(templateName);
    // An instance without a name of its own is shown under its template's: an unnamed copy of
    // "Crate" below "Room" has the path "Room/Crate".
    std::string shown = instance ? d.templateName : "";
    // Faults in the name are reported under fallbackPath, since the real path depends on the
    // outcome.
    if (auto name = optionalString(member[kName], "name", fallbackPath);
        name && nameOk(*name, fallbackPath)) {
      shown = *name;
      d.name = std::move(name);
    }
    // With no usable name the fallback is taken whole and not joined to parentPath, because it
    // already includes it, as in "Room/children[0]".
    d.path = shown.empty() ? fallbackPath : parentPath.empty() ? shown : parentPath + "/" + shown;
    // Only a missing name is reported here; one that is empty or of the wrong type has been
    // reported above.
    if (!instance && !member[kName]) report(d.path, "", "name", "an object needs a name");

    // Waits until d.path is settled so that the problems carry the object's final path.
    for (auto it = v.begin(); strays && it != v.end(); ++it)
      if (const Key k = keyOf(it.key());
          k == kUnknown || (instance ? k == kComponents || k == kChildren : k == kTemplate || k == kOverride))
        report(d.path, "", it.key(),
               instance && (it.key() == "components" || it.key() == "children")
                   ? "an instance takes no \"" + it.key() + "\"; change the template or use \"override\""
                   : "unknown key \"" + it.key() + "\"");

    // emplace keeps the first holder of an id, so at->second is the path of the earlier object.
    // The later object stays in the result without an id. A '/' is refused because references
    // write "ID/Child/Path" and split at it.
    if (auto id = optionalString(member[kId], "id", d.path)) {
      if (id->empty() || id->find('/') != std::string::npos) {
        report(d.path, "", "id", "an id is a non-empty string without '/'");
      } else if (auto [at, fresh] = ids_.emplace(*id, d.path); !fresh) {
        report(d.path, "", "id", "duplicate id \"" + *id + "\" (also on " + at->second + ")");
      } else {
        d.id = *id;
      }
    }
    d.tag = optionalString(member[kTag], "tag", d.path);
    if (d.tag && d.tag->empty()) {
      report(d.path, "", "tag", "a tag may not be empty");
      d.tag.reset();
    }
    // The range is tested on 64 bits before narrowing to int, so a large number cannot wrap into 0
    // to 31.
    if (member[kLayer]) {
      const Value& l = *member[kLayer];
      if (!l.is_number_integer() || l.get<int64_t>() < 0 || l.get<int64_t>() > 31)
        report(d.path, "", "layer", "expected a layer number from 0 to 31, got " + value::describe(l));
      else
        d.layer = l.get<int>();
    }
    d.active = optionalBool(member[kActive], "active", d.path);
    d.navigation = optionalBool(member[kNavigation], "navigation", d.path);
    d.position = optionalVec(member[kPosition], "position", d.path);
    d.rotation = optionalVec(member[kRotation], "rotation", d.path);
    d.scale = optionalVec(member[kScale], "scale", d.path);
    // Position is judged before form: a "parent" below the root, or in a document that refuses it,
    // gets that reason even if its text is malformed too.
    if (auto parent = optionalString(member[kParent], "parent", d.path)) {
      if (depth > 0)
        report(
            d.path, "", "parent",
            "only an object at the root of its file takes a \"parent\"; this one stands under " + parentPath);
      else if (!rootParentRefused.empty())
        report(d.path, "", "parent", rootParentRefused);
      else if (parent->empty() || parent->front() == '/' || parent->back() == '/' ||
               parent->find("//") != std::string::npos)
        report(d.path, "", "parent", "expected \"ID\" or \"ID/Child/Path\", got \"" + *parent + "\"");
      else
        d.parent = std::move(parent);
    }

    // Any "components" or "children" on an instance were reported as strays and are not read.
    if (instance) {
      if (member[kOverride]) d.overrides = overrides(*member[kOverride], d.path);
      return d;
    }
    if (member[kComponents]) components(*member[kComponents], d);
    if (member[kChildren]) {
      const Value& ch = *member[kChildren];
      if (!ch.is_array()) {
        // Depth starts at 0, so with a limit of 48 the deepest object is at depth 47. There 47 + 1
        // reaches the limit and a "children" array is refused, even an empty one. This also bounds
        // the recursion.
        report(d.path, "", "children", "expected an array of objects, got " + value::describe(ch));
      } else if (depth + 1 >= kMaxHierarchyDepth) {
        report(d.path, "", "children",
               "objects nested deeper than " + std::to_string(kMaxHierarchyDepth) + " levels");
      } else {
        // The index is the position in the JSON array, so later children keep their right number
        // in problems after one has been dropped.
        for (size_t i = 0; i < ch.size(); ++i)
          if (auto c = object(ch[i], d.path + "/children[" + std::to_string(i) + "]", d.path, depth + 1))
            d.children.push_back(std::move(*c));
      }
    }
    return d;
  }

  /// Why the root of this file may not name a "parent" ("" when it may: a scene's roots).
  std::string rootParentRefused;

  // Reads a map from override keys to field values. An entry with a bad key, class or body is
  // skipped whole, while a bad field is dropped alone, so an entry can come out with no fields.
  std::vector<OverrideDesc> overrides(const Value& v, const std::string& path) {
    std::vector<OverrideDesc> out;
    if (!v.is_object()) {
      report(path, "", "override",
             "expected an object of \"Type\", \"Child/Path:Type\" or \"*:Type\" keys, got " +
                 value::describe(v));
      return out;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
      OverrideDesc o;
      o.key = it.key();
      std::string typeName = o.key;
      // Splits at the last ':'. "Arm/Hand:Light" gives the childPath "Arm/Hand" and the class
      // Light, "*:Light" sets everywhere, and a plain "Light" leaves both at their defaults.
      if (std::size_t colon = o.key.rfind(':'); colon != std::string::npos) {
        std::string where = o.key.substr(0, colon);
        typeName = o.key.substr(colon + 1);
        if (where == "*") {
          o.everywhere = true;
        } else if (where.empty() || where.front() == '/' || where.back() == '/' ||
                   where.find("//") != std::string::npos) {
          report(path, o.key, "", "malformed override key; use \"Type\", \"Child/Path:Type\" or \"*:Type\"");
          continue;
        } else {
          o.childPath = where;
        }
      }
      o.type = componentType(typeName, path, o.key);
      if (!o.type) continue;
      if (!it.value().is_object()) {
        report(path, o.key, "", "expected an object of fields, got " + value::describe(it.value()));
        continue;
      }
      for (auto f = it.value().begin(); f != it.value().end(); ++f)
        if (auto fd = field(*o.type, f.key(), f.value(), path, o.key)) o.fields.push_back(std::move(*fd));
      out.push_back(std::move(o));
    }
    return out;
  }

 private:
  bool nameOk(const std::string& name, const std::string& path) {
    if (name.empty()) {
      report(path, "", "name", "a name may not be empty");
      return false;
    }
    if (name.find('/') != std::string::npos) {
      report(path, "", "name", "a name may not contain '/' (paths use it between names)");
      return false;
    }
    return true;
  }

  // Each of these takes the member's value, or null where the object has none.
  std::optional<std::string> optionalString(const Value* value, const char* key, const std::string& path) {
    if (!value) return std::nullopt;
    const Value& s = *value;
    if (s.is_string()) return s.get<std::string>();
    report(path, "", key, "expected a string, got " + value::describe(s));
    return std::nullopt;
  }

  std::optional<bool> optionalBool(const Value* value, const char* key, const std::string& path) {
    if (!value) return std::nullopt;
    const Value& b = *value;
    if (b.is_boolean()) return b.get<bool>();
    report(path, "", key, "expected a boolean, got " + value::describe(b));
    return std::nullopt;
  }

  std::optional<Vec3> optionalVec(const Value* value, const char* key, const std::string& path) {
    if (!value) return std::nullopt;
    const Value& a = *value;
    // The size is checked first, and ok stops the loop at the first bad element, so no index past
    // the array is read. The bound also keeps the conversion to float in range.
    bool ok = a.is_array() && a.size() == 3;
    for (size_t i = 0; ok && i < 3; ++i) ok = a[i].is_number() && std::fabs(a[i].get<double>()) <= 1e9;
    if (!ok) {
      report(path, "", key, "expected [x, y, z] of numbers within +-1e9, got " + value::describe(a));
      return std::nullopt;
    }
    return Vec3{a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
  }

  // Finds a class that can be created as a component, or reports why not and returns null. The
  // order of the tests matters: Transform gets its own advice before anything else, and t is known
  // to be non-null before its members are read.
  const TypeInfo* componentType(const std::string& name, const std::string& path, const std::string& shown) {
    const TypeInfo* t = TypeRegistry::instance().find(name);
    std::string why;
    if (name == "Transform")
      why = "every object has a Transform; set \"position\", \"rotation\" and \"scale\" on the object";
    else if (!t)
      why = "unknown component \"" + name + "\"";
    else if (!t->isComponent)
      why = inQuotes(name) + " is not a component";
    else if (t->isAbstract || !t->create)
      why = inQuotes(name) + " is an abstract class; name a concrete one";
    if (why.empty()) return t;
    report(path, shown, "", why);
    return nullptr;
  }

  // Checks that a field may be set from content and pairs it with its value. The tests run from
  // the field's existence to the form of the value, and the first to fail gives the only problem
  // reported. The result points at the FieldInfo inside type, which has to outlive it.
  std::optional<FieldDesc> field(const TypeInfo& type, const std::string& name, const Value& value,
                                 const std::string& path, const std::string& shown) {
    const FieldInfo* f = type.field(name);
    std::string why;
    if (!f)
      why = "unknown field";
    else if (f->isStatic)
      why = "a static member cannot be set on a component";
    else if (f->access == Access::Private)
      why = "not a designer-set field (it is private to the code)";
    else if (f->access == Access::ReadOnly || !f->set)
      why = "read-only";
    else
      why = checkForms(value);
    if (!why.empty()) {
      report(path, shown, name, why);
      return std::nullopt;
    }
    // Both flags are worked out from value before the next statement may move it away; swapped,
    // they would be read from an emptied value.
    FieldDesc d{f, {}, !containsForm(value), containsFind(value)};
    // Only ever set for a document the caller handed over (parseSceneDoc and parseTemplateDoc by value).
    d.value = takesValues ? std::move(const_cast<Value&>(value)) : value;
    return d;
  }

  void components(const Value& v, ObjectDesc& d) {
    if (!v.is_array()) {
      report(d.path, "", "components", "expected an array of components, got " + value::describe(v));
      return;
    }
    // Over the limit the whole list is dropped, unlike a single faulty component, which is skipped
    // below while the rest are kept.
    if (v.size() > size_t(kMaxComponentsPerObject)) {
      report(d.path, "", "components",
             "more than " + std::to_string(kMaxComponentsPerObject) + " components");
      return;
    }
    for (size_t i = 0; i < v.size(); ++i) {
      const Value& c = v[i];
      // Used in problems until the class is known; after that the class name stands for the
      // component.
      std::string shown = "components[" + std::to_string(i) + "]";
      if (!c.is_object()) {
        report(d.path, shown, "", "expected an object, got " + value::describe(c));
        continue;
      }
      auto type = c.find("type");
      if (type == c.end() || !type->is_string()) {
        report(d.path, shown, "", "a component needs its class in \"type\"");
        continue;
      }
      std::string typeName = type->get<std::string>();
      ComponentDesc cd;
      cd.type = componentType(typeName, d.path, typeName);
      if (!cd.type) continue;
      for (auto it = c.begin(); it != c.end(); ++it) {
        if (it.key() == "type") continue;
        if (auto fd = field(*cd.type, it.key(), it.value(), d.path, typeName))
          cd.fields.push_back(std::move(*fd));
      }
      d.components.push_back(std::move(cd));
    }
  }

  // Both are references, so the label and the list must outlive the Parser.
  const std::string& label_;
  ProblemList& problems_;
  int objects_ = 0;
  std::map<std::string, std::string> ids_;  // id -> path of the object that has it
};

}  // namespace

namespace {

// Missing or bad members are reported one by one and leave their default in the result. Only a
// document that is no object, or has no usable "objects" array, ends the parse early.
FileDesc parseScene(const Value& doc, const std::string& label, ProblemList& problems, bool takesValues) {
  FileDesc f;
  f.label = label;
  Parser p(label, problems);
  p.takesValues = takesValues;
  if (!doc.is_object()) {
    p.report("", "", "",
             "a scene file is an object {\"name\": ..., \"objects\": [...]}, got " + value::describe(doc));
    return f;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "name" && it.key() != "objects" && it.key() != "buildIndex")
      p.report("", "", it.key(), "unknown key \"" + it.key() + "\"");
  // contains is asked before each doc[...] because doc is const and a lookup cannot add a missing
  // key.
  if (!doc.contains("name") || !doc["name"].is_string() || doc["name"].get<std::string>().empty())
    p.report("", "", "name", "a scene needs its name (a non-empty string)");
  else
    f.name = doc["name"].get<std::string>();
  if (doc.contains("buildIndex")) {
    const Value& b = doc["buildIndex"];
    if (!b.is_number_integer() || b.get<int64_t>() < 0 || b.get<int64_t>() > 1000)
      p.report("", "", "buildIndex", "expected a build index from 0 to 1000, got " + value::describe(b));
    else
      f.buildIndex = b.get<int>();
  }
  if (!doc.contains("objects")) {
    p.report("", "", "objects", "a scene needs its \"objects\" (an array, may be empty)");
    return f;
  }
  const Value& objects = doc["objects"];
  if (!objects.is_array()) {
    p.report("", "", "objects", "expected an array of objects, got " + value::describe(objects));
    return f;
  }
  // Roots are parsed with an empty parentPath and depth 0, the only depth at which "parent" can be
  // accepted.
  for (size_t i = 0; i < objects.size(); ++i)
    if (auto o = p.object(objects[i], "objects[" + std::to_string(i) + "]", "", 0))
      f.roots.push_back(std::move(*o));
  return f;
}

FileDesc parseTemplate(const Value& doc, const std::string& name, const std::string& label,
                       ProblemList& problems, bool takesValues) {
  FileDesc f;
  f.label = label;
  f.name = name;
  Parser p(label, problems);
  p.takesValues = takesValues;
  p.rootParentRefused = "a template's root stands wherever its copies are put; it takes no \"parent\"";
  auto root = p.object(doc, name, "", 0);
  if (!root) return f;
  // An unnamed instance goes by its template's name, so a file "Crate" whose root is an unnamed
  // copy of "Box" is reported as a mismatch. An empty rootName means the missing or bad name was
  // reported already. The root is kept either way.
  std::string rootName = root->name ? *root->name : root->templateName;
  if (rootName != name && !rootName.empty())
    p.report(
        root->path, "", "name",
        "a template's root is named after its file: expected \"" + name + "\", got \"" + rootName + "\"");
  f.roots.push_back(std::move(*root));
  return f;
}

}  // namespace

FileDesc parseSceneDoc(const Value& doc, const std::string& label, ProblemList& problems) {
  return parseScene(doc, label, problems, false);
}

// Inside this function doc is an lvalue and binds to the const reference; the flag is what lets
// field move values out. The caller should not read those values from its document afterwards.
FileDesc parseSceneDoc(Value&& doc, const std::string& label, ProblemList& problems) {
  return parseScene(doc, label, problems, true);
}

FileDesc parseTemplateDoc(const Value& doc, const std::string& name, const std::string& label,
                          ProblemList& problems) {
  return parseTemplate(doc, name, label, problems, false);
}

FileDesc parseTemplateDoc(Value&& doc, const std::string& name, const std::string& label,
                          ProblemList& problems) {
  return parseTemplate(doc, name, label, problems, true);
}

// Copies its values, and checks ids against each other only within this one document.
std::optional<ObjectDesc> parseObjectDoc(const Value& doc, const std::string& label, ProblemList& problems) {
  Parser p(label, problems);
  p.rootParentRefused = "an object added on its own stands under what it is added to; it takes no \"parent\"";
  return p.object(doc, "object", "", 0);
}

// No objects are parsed here, so where simply serves as the object path in problems.
std::vector<OverrideDesc> parseOverrides(const Value& doc, const std::string& label, const std::string& where,
                                         ProblemList& problems) {
  Parser p(label, problems);
  return p.overrides(doc, where);
}

}  // namespace engine::content
