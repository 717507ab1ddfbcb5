#pragma once
// A generated level-sized street as a scene file: ground, kerbs and back walls, boxes in the way,
// loose crates, lights and walking agents.
#include <string>

#include "engine/core/reflect.h"

namespace bench {

/// A street `length` units long with `objects` objects in all (at least 10), placed the same way
/// every time.
engine::Value streetScene(const std::string& name, float length, int objects);

}  // namespace bench
