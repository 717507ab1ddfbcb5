#pragma once
// Reading content JSON with the limits that keep a damaged or hostile file from hurting the
// loader: a size cap, a nesting cap, and syntax errors that name the line and column.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/problem.h"
#include "engine/core/reflect.h"

namespace engine::content {

/// Largest content file read, bytes.
constexpr std::size_t kMaxFileBytes = 32u << 20;
/// Deepest nesting of arrays and objects in a content file.
constexpr int kMaxJsonDepth = 128;

/// Parses `text`; on failure adds a problem naming `label` (and the line and column where the
/// parser stopped) and returns none.
std::optional<Value> parseJsonText(std::string_view text, const std::string& label, ProblemList& problems);

/// Reads and parses `path`; problems name it as `label`.
std::optional<Value> readJsonFile(const std::filesystem::path& path, const std::string& label,
                                  ProblemList& problems);

}  // namespace engine::content
