#pragma once
// Reading animation controllers from JSON (docs/animation-controllers.md). Every problem is reported
// as "FILE: PLACE: reason", PLACE being a JSON path such as layers[0].states[2].length.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/controller.h"
#include "engine/core/result.h"

namespace engine::anim {

/// A controller read, never null; or the problem, as "FILE: PLACE: reason".
using ControllerLoad = Result<std::shared_ptr<const ControllerDef>>;

/// Builds a controller named `name` from a parsed document; `file` only names the source in errors.
ControllerLoad parseController(const nlohmann::json& doc, const std::string& name, const std::string& file);

/// Parses `text` (the contents of `file`) as a controller document.
ControllerLoad parseControllerText(const std::string& text, const std::string& name, const std::string& file);

/// Reads and parses a controller file; the controller is named after the file's stem.
ControllerLoad loadControllerFile(const std::filesystem::path& file);

}  // namespace engine::anim
