/*
 * Finds parts and materials by linear search, where the first of several equal names wins, and
 * reads the full model on the first whole() call that needs it, keeping the result or the error
 * for later calls.
 */
#include "engine/visual/model.h"

namespace engine {

const ModelPart* Model::part(const std::string& name) const {
  if (name.empty()) return parts.empty() ? nullptr : &parts.front();
  for (const ModelPart& p : parts)
    if (p.name == name) return &p;
  return nullptr;
}

const Model* Model::whole(std::string* error) const {
  if (!readWhole_) return this;
  // A failed read leaves wholeError_ non-empty, so the file is tried once; the fallback message
  // keeps that true when the reader gives none.
  if (!whole_ && wholeError_.empty()) {
    whole_ = readWhole_(&wholeError_);
    if (!whole_ && wholeError_.empty()) wholeError_ = file.string() + ": cannot be read";
  }
  if (!whole_ && error) *error = wholeError_;
  return whole_.get();
}

int Model::material(const std::string& name) const {
  for (size_t i = 0; i < materials.size(); ++i)
    if (materials[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {
template <class List>
std::string joined(const List& list) {
  std::string out;
  for (const auto& item : list)
    if (!item.name.empty()) out += (out.empty() ? "" : ", ") + item.name;
  return out.empty() ? "none" : out;
}
}  // namespace

std::string Model::partNames() const {
  return joined(parts);
}
std::string Model::materialNames() const {
  return joined(materials);
}

}  // namespace engine
