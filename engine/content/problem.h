#pragma once
// Problems found in content files, reported the way `shamble check` prints them:
//   FILE: OBJECT-PATH: COMPONENT.FIELD: reason
// with the parts that do not apply left out (a syntax error is `FILE:LINE:COLUMN: reason`).
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace engine::content {

struct Problem {
  std::string file;       ///< relative to the content folder ("scenes/Level1.json"), or a label
  int line = 0;           ///< 1-based; 0 when the place is not a line of text
  int column = 0;         ///< 1-based; 0 when not known
  std::string object;     ///< object path in the file ("Street/Wall"), "" for the file as a whole
  std::string component;  ///< component class, "" when the problem is not about one
  std::string field;      ///< field of the component (or an object key such as "position"), "" for none
  std::string reason;

  /// The printed line; `dir` (when not empty) is put in front of `file`.
  std::string format(const std::filesystem::path& dir = {}) const;
};

/// Problems in the order they were found; the same problem found twice (a template's fault seen
/// through each of its instances) is kept once.
class ProblemList {
 public:
  void add(Problem p);
  bool empty() const { return problems_.empty(); }
  size_t size() const { return problems_.size(); }
  const std::vector<Problem>& all() const { return problems_; }
  void append(const ProblemList& other);
  /// One formatted problem a line, each ending in a newline.
  std::string text(const std::filesystem::path& dir = {}) const;

 private:
  std::vector<Problem> problems_;
  std::set<std::string> seen_;
};

}  // namespace engine::content
