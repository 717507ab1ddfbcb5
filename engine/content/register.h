#pragma once
// The content module's own components (small helpers that content uses, such as grey-box scenes).

namespace engine::content {

/// Registers WalkToPoint with the reflection registry.
void registerContentTypes();

}  // namespace engine::content
