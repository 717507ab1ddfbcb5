#include "engine/content/problem.h"

namespace engine::content {

std::string Problem::format(const std::filesystem::path& dir) const {
  std::string out = dir.empty() ? file : (dir / file).string();
  if (line > 0) {
    out += ":" + std::to_string(line);
    if (column > 0) out += ":" + std::to_string(column);
  }
  if (!object.empty()) out += ": " + object;
  if (!component.empty()) out += ": " + component + (field.empty() ? "" : "." + field);
  else if (!field.empty()) out += ": " + field;
  return out + ": " + reason;
}

void ProblemList::add(Problem p) {
  if (!seen_.insert(p.format()).second) return;
  problems_.push_back(std::move(p));
}

void ProblemList::append(const ProblemList& other) {
  for (const Problem& p : other.problems_) add(p);
}

std::string ProblemList::text(const std::filesystem::path& dir) const {
  std::string out;
  for (const Problem& p : problems_) out += p.format(dir) + "\n";
  return out;
}

}  // namespace engine::content
