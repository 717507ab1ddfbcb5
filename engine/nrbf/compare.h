#pragma once
// Whether two documents hold the same object graph: the same shape from their roots, the same values,
// and the same sharing (two slots refer to one object in one document exactly when they do in the
// other), whatever ids each stream gave its objects and however it laid them out.
#include <string>

#include "engine/nrbf/document.h"

namespace engine::nrbf {

/// Empty when the graphs are the same; otherwise the first difference found, in words.
std::string graphDifference(const Document& a, const Document& b);

}  // namespace engine::nrbf
