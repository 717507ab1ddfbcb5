#pragma once
// Turning scene and template JSON into their parsed form (scene_desc.h), with every fault of
// shape reported: unknown keys, components and fields, fields that are not designer-set, wrong
// types of object keys, duplicate ids, malformed references, absurd sizes and nesting.
#include <optional>
#include <string>

#include "engine/content/problem.h"
#include "engine/content/scene_desc.h"

namespace engine::content {

/// Deepest object hierarchy in one file (each instance counts once, whatever its template holds).
constexpr int kMaxHierarchyDepth = 48;
/// Most objects in one file.
constexpr int kMaxObjectsPerFile = 100000;
/// Most components on one object.
constexpr int kMaxComponentsPerObject = 256;

/// `{"name": ..., "objects": [...]}`. Problems name `label`. What can be read is kept, so that
/// one pass finds every problem.
FileDesc parseSceneDoc(const Value& doc, const std::string& label, ProblemList& problems);
/// The same, with the document's field values moved into the parsed form rather than copied.
FileDesc parseSceneDoc(Value&& doc, const std::string& label, ProblemList& problems);

/// One OBJECT or INSTANCE: the template `name`, whose root must carry that name.
FileDesc parseTemplateDoc(const Value& doc, const std::string& name, const std::string& label,
                          ProblemList& problems);
FileDesc parseTemplateDoc(Value&& doc, const std::string& name, const std::string& label,
                          ProblemList& problems);

/// One OBJECT or INSTANCE on its own (objects added to a running scene); none when it is unusable.
std::optional<ObjectDesc> parseObjectDoc(const Value& doc, const std::string& label, ProblemList& problems);

/// An "override" map on its own (template copies made at run time). `where` names the place in
/// problems.
std::vector<OverrideDesc> parseOverrides(const Value& doc, const std::string& label, const std::string& where,
                                         ProblemList& problems);

}  // namespace engine::content
