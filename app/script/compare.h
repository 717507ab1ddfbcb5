#pragma once
// The comparisons of expectations: eq ne lt le gt ge near contains excludes.
#include <optional>
#include <string>

#include "engine/core/reflect.h"

namespace app::script {

inline bool isComparison(const std::string& key) {
  return key == "eq" || key == "ne" || key == "lt" || key == "le" || key == "gt" || key == "ge" ||
         key == "near" || key == "contains" || key == "excludes";
}

/// Whether `got OP want` holds; `error` is set when the two cannot be compared that way.
bool compare(const std::string& op, const engine::Value& got, const engine::Value& want, double tolerance,
             std::string* error);

}  // namespace app::script
