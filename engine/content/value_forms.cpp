/*
 * Tells the special one- or two-key objects of scene data from plain records, and checks or
 * searches whole value trees for them. formOf classifies a single object without judging it;
 * checkForms, containsFind and containsForm recurse through arrays and records and call it at each
 * object. Faults travel back as strings, empty meaning none, and each level of recursion puts its
 * index or key in front.
 */
#include "engine/content/value_forms.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/content/find_path.h"

namespace engine::content {
namespace {
constexpr std::array<const char*, 6> kAssetKeys = {"template", "clip",       "sprite",
                                                   "texture",  "controller", "model"};
}

Form formOf(const Value& v) {
  Form f;
  // More than two keys can't be a form, so such an object stays None and the walkers below descend
  // into its members.
  if (!v.is_object() || v.empty() || v.size() > 2) return f;
  if (v.contains("ref") && (v.size() == 1 || v.contains("component"))) {
    f.kind = FormKind::Ref;
  } else if (v.size() == 1 && v.contains("find")) {
    f.kind = FormKind::Find;
  } else if (v.size() == 1) {
    for (const char* key : kAssetKeys)
      if (v.contains(key)) {
        f.kind = FormKind::Asset;
        f.assetKind = key;
      }
    if (f.kind == FormKind::None) return f;
  } else {
    // Two keys other than "ref" with "component" make a record: {"target": {"ref": "a"}, "call":
    // "Go"} is None, yet its "target" is a Ref when visited.
    return f;
  }
  const char* key = f.kind == FormKind::Ref ? "ref" : f.kind == FormKind::Find ? "find" : f.assetKind.c_str();
  // A value of the wrong type keeps its kind and leaves the text empty, so checkForms has to look
  // at the type again to report it.
  if (v[key].is_string()) f.text = v[key].get<std::string>();
  if (f.kind == FormKind::Ref && v.contains("component") && v["component"].is_string())
    f.component = v["component"].get<std::string>();
  return f;
}

std::string checkForms(const Value& v) {
  if (v.is_array()) {
    // Stops at the first fault: {"a": [1, {"ref": 5}]} reports a: [1]: followed by the message
    // about "ref".
    for (size_t i = 0; i < v.size(); ++i)
      if (std::string e = checkForms(v[i]); !e.empty()) return indexed(i) + ": " + e;
    return {};
  }
  // The negated comparison also catches NaN, which fails every ordering; 1e39 is refused because a
  // float ends near 3.4e38.
  if (v.is_number_float() && !(std::fabs(v.get<double>()) <= std::numeric_limits<float>::max()))
    return "number out of range";
  if (!v.is_object()) return {};
  Form f = formOf(v);
  switch (f.kind) {
    case FormKind::None:
      for (auto it = v.begin(); it != v.end(); ++it)
        if (std::string e = checkForms(it.value()); !e.empty()) return it.key() + ": " + e;
      return {};
    case FormKind::Ref: {
      if (!v["ref"].is_string() || f.text.empty()) return "\"ref\" takes an id (a non-empty string)";
      // "a/b" passes, while "/a", "a/" and "a//b" would each hold an empty step. front() and
      // back() need the non-empty text ensured above.
      if (f.text.front() == '/' || f.text.back() == '/' || f.text.find("//") != std::string::npos)
        return "malformed reference \"" + f.text + "\"";
      if (v.contains("component")) {
        if (!v["component"].is_string()) return "\"component\" takes a class name (a string)";
        // The class must already be registered when the check runs, or it counts as unknown.
        const TypeInfo* t = TypeRegistry::instance().find(f.component);
        if (!t) return "unknown component \"" + f.component + "\"";
        if (!t->isComponent) return inQuotes(f.component) + " is not a component";
      }
      return {};
    }
    case FormKind::Find: {
      if (!v["find"].is_string()) return "\"find\" takes a path (a string)";
      return parseFindPath(f.text).error();
    }
    case FormKind::Asset: {
      if (!v[f.assetKind].is_string()) return inQuotes(f.assetKind) + " takes a name (a string)";
      if (std::string e = checkContentName(f.text); !e.empty()) return f.assetKind + " name " + e;
      return {};
    }
  }
  return {};
}

bool containsFind(const Value& v) {
  if (v.is_array()) {
    for (const Value& e : v)
      if (containsFind(e)) return true;
    return false;
  }
  if (!v.is_object()) return false;
  Form f = formOf(v);
  if (f.kind == FormKind::Find) return true;
  // References and assets are leaves here: nothing under their keys is searched.
  if (f.kind != FormKind::None) return false;
  for (const Value& e : v)
    if (containsFind(e)) return true;
  return false;
}

bool containsForm(const Value& v) {
  if (v.is_array()) {
    for (const Value& e : v)
      if (containsForm(e)) return true;
    return false;
  }
  if (!v.is_object()) return false;
  if (formOf(v).kind != FormKind::None) return true;
  for (const Value& e : v)
    if (containsForm(e)) return true;
  return false;
}

std::string inQuotes(std::string_view name) {
  std::string s;
  s.reserve(name.size() + 2);
  s += '"';
  s.append(name);
  s += '"';
  return s;
}

std::string indexed(std::size_t i) {
  std::string s = std::to_string(i);
  s.insert(s.begin(), '[');
  s += ']';
  return s;
}

// Returns the end of a sentence, which the caller completes, as in "clip name is empty". The
// length limit counts bytes, not characters.
std::string checkContentName(std::string_view name) {
  if (name.empty()) return "is empty";
  if (name.size() > 200) return "is too long";
  if (name == "." || name == "..") return inQuotes(name) + " is not a name";
  // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would pass
  // for control characters.
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20)
      return inQuotes(name) + " may not contain '/', '\\' or control characters";
  return {};
}

}  // namespace engine::content
