/*
 * Formats content problems as printable lines and collects them without repeats. append() goes
 * through add() as well, so the order of first discovery and the no-repeat rule hold for merged
 * lists too.
 */
#include "engine/content/problem.h"

namespace engine::content {

std::string Problem::format(const std::filesystem::path& dir) const {
  std::string out = dir.empty() ? file : (dir / file).string();
  // Appended piece by piece: GCC 12 at -O3 misreads `":" + std::string` as overlapping copies.
  auto part = [&out](const char* sep, const std::string& text) {
    out += sep;
    out += text;
  };
  if (line > 0) {
    part(":", std::to_string(line));
    if (column > 0) part(":", std::to_string(column));
  }
  if (!object.empty()) part(": ", object);
  if (!component.empty()) {
    part(": ", component);
    if (!field.empty()) part(".", field);
  } else if (!field.empty()) {
    part(": ", field);
  }
  part(": ", reason);
  return out;
}

void ProblemList::add(Problem p) {
  // The key is the printed line without a folder, so problems that print alike count as one, even
  // if one names a component and the other a field.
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
