// The balance table's rows (one run of a profile on a street with a seed) and what is made of them: the
// figures per street and profile that the aims are stated in, and the table in Markdown.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "tests/scripted-player/scripted_player.h"

namespace balance {

/// Game seconds a run may last: more than any street takes.
constexpr double kLimit = 900;

struct Row {
  int level = 0;  ///< the street's build index, 1 to 5
  std::string profile;
  std::uint64_t seed = 0;
  float street = 0;  ///< the street's length as the HUD counts it: the helicopter's x + 1.11
  scripted::RunResult run;
};

/// One run as a tab-separated line (no newline).
std::string rowOf(int level, scripted::Profile profile, std::uint64_t seed, float street,
                  const scripted::RunResult& r);
/// Reads lines written by rowOf; others are skipped.
std::vector<Row> readRows(std::istream& in);

/// The figures of one street and profile.
struct Figures {
  int runs = 0;
  int cleared = 0;
  int reachedFirstDistance = 0;  ///< runs that walked the street's first distance mission (0: it has none)
  int firstDistance = 0;         ///< that mission's metres; 0 when the street has none
  double medianDistance = 0;     ///< metres
  double medianShare = 0;        ///< of the street's length, 0 to 1
  double medianKillsPerMinute = 0;
  double medianFirstDamage = -1;  ///< seconds, over the runs that were hurt; -1 when none was
};
Figures figuresOf(const std::vector<Row>& rows, int level, const std::string& profile);

/// Every street and profile found in the rows, as a Markdown table.
std::string summaryTable(const std::vector<Row>& rows);

}  // namespace balance
