#pragma once
// What a button or a press calls: a named operation on a target component, with an optional
// argument. In content: {"target": REF, "call": "Operation", "arg": VALUE}, where REF names a
// component ({"ref": "id", "component": "Type"}, {"find": "Type"}) or an object (then the first of its
// components that has the operation is called), and VALUE is text, a boolean, a number or a
// reference; without "arg" the operation is called with no argument.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {

class World;

struct Binding {
  ObjectId target;   ///< a component or a scene object; reads as gone once it is removed
  std::string call;  ///< the operation's name
  Value arg;         ///< the argument, when hasArg
  bool hasArg = false;

  /// Calls it. Empty on success, otherwise why not (the target is gone, has no such operation, the
  /// argument does not fit).
  std::string invoke() const;
  /// Whether the target exists and has the operation with a fitting number of parameters; empty if so.
  std::string check() const;
};

template <>
struct Codec<Binding> {
  static std::string typeName() { return "binding"; }
  static Value get(const Binding& b);
  static std::string set(const Value& v, Binding& out);
};

/// Reports each binding of a list that check() finds wrong, as `field`: "[i]: reason".
void reportBindings(const std::vector<Binding>& list, const char* field, const Problems& report);

/// Calls every binding of a list in order; problems are logged as warnings naming `who` and the index.
void invokeBindings(const std::vector<Binding>& list, const std::string& who, World* world);

}  // namespace engine
