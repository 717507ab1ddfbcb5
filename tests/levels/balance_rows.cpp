/*
 * Turns finished runs into tab-separated lines, parses them back, and condenses them into medians
 * and counts. rowOf and readRows share one field order, so a change to either must be matched in
 * the other. summaryTable gathers the level and profile pairs present, then has figuresOf scan the
 * rows again for each pair. A negative time to first damage means the run was never hurt, and
 * median's -1 for an empty list carries that through to the table.
 */
#include "tests/levels/balance_rows.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <set>
#include <sstream>

#include "game/progress/mission_table.h"

namespace balance {
namespace {

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  // Even counts average the middle two: 2, 4, 6, 20 gives 5.
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int firstDistanceMission(int level) {
  // Takes the first distance row in table order, not the smallest threshold.
  for (const game::MissionRow& m : game::missionsOf(level))
    if (m.goal == game::MissionGoal::Distance) return m.threshold;
  return 0;
}

}  // namespace

std::string rowOf(int level, scripted::Profile profile, std::uint64_t seed, float street,
                  const scripted::RunResult& r) {
  char line[256];
  std::snprintf(line, sizeof line, "run\t%d\t%s\t%llu\t%.1f\t%.1f\t%.2f\t%.2f\t%d\t%d\t%d\t%d\t%.0f\t%s",
                level, scripted::profileName(profile), static_cast<unsigned long long>(seed), street,
                r.distance, r.seconds, r.firstDamage, r.kills, r.headshots, r.wavesArmed, r.touches, r.health,
                r.cleared ? "cleared"
                : r.died  ? "died"
                          : "time");
  return line;
}

std::vector<Row> readRows(std::istream& in) {
  std::vector<Row> rows;
  for (std::string line; std::getline(in, line);) {
    std::istringstream s(line);
    std::string tag, end;
    Row row;
    scripted::RunResult& r = row.run;
    if (!std::getline(s, tag, '\t') || tag != "run") continue;
    s >> row.level;
    // Drops the tab after the level; otherwise the next getline would stop at it and leave the
    // profile empty.
    s.ignore(1);
    std::getline(s, row.profile, '\t');
    s >> row.seed >> row.street >> r.distance >> r.seconds >> r.firstDamage >> r.kills >> r.headshots >>
        r.wavesArmed >> r.touches >> r.health >> end;
    // Too few fields or a bad number sets the fail state and drops the row; reaching the end of
    // the line on the last word does not.
    if (!s) continue;
    r.cleared = end == "cleared";
    r.died = end == "died";
    rows.push_back(row);
  }
  return rows;
}

Figures figuresOf(const std::vector<Row>& rows, int level, const std::string& profile) {
  Figures f;
  f.firstDistance = firstDistanceMission(level);
  std::vector<double> distance, share, kpm, hurt;
  for (const Row& row : rows) {
    if (row.level != level || row.profile != profile) continue;
    const scripted::RunResult& r = row.run;
    ++f.runs;
    f.cleared += r.cleared;
    // Without the check above 0, a street with no distance mission would count every run at
    // distance 0 or more.
    f.reachedFirstDistance += f.firstDistance > 0 && r.distance >= float(f.firstDistance);
    distance.push_back(r.distance);
    // Capped, so 520 m on a 500 m street counts as 1.
    share.push_back(row.street > 0 ? std::min(1.0, double(r.distance) / row.street) : 0);
    kpm.push_back(r.seconds > 0 ? r.kills * 60.0 / r.seconds : 0);
    // Unhurt runs stay out, so -1 cannot pull the median down.
    if (r.firstDamage >= 0) hurt.push_back(r.firstDamage);
  }
  f.medianDistance = median(distance);
  f.medianShare = median(share);
  f.medianKillsPerMinute = median(kpm);
  f.medianFirstDamage = median(hurt);
  return f;
}

std::string summaryTable(const std::vector<Row>& rows) {
  // The set removes duplicates and orders the table by level, then profile.
  std::set<std::pair<int, std::string>> keys;
  for (const Row& row : rows) keys.insert({row.level, row.profile});
  std::ostringstream out;
  out << "| street | player | runs | median distance | of the street | first distance mission | cleared | "
         "kills a minute | first hurt after |\n"
         "|---|---|---|---|---|---|---|---|---|\n";
  for (const auto& [level, profile] : keys) {
    const Figures f = figuresOf(rows, level, profile);
    char line[256];
    char mission[32] = "none";
    if (f.firstDistance > 0)
      std::snprintf(mission, sizeof mission, "%d m: %d", f.firstDistance, f.reachedFirstDistance);
    char hurt[32] = "never";
    if (f.medianFirstDamage >= 0) std::snprintf(hurt, sizeof hurt, "%.0f s", f.medianFirstDamage);
    std::snprintf(line, sizeof line, "| Level%d | %s | %d | %.0f m | %.0f%% | %s | %d | %.1f | %s |\n", level,
                  profile.c_str(), f.runs, f.medianDistance, f.medianShare * 100, mission, f.cleared,
                  f.medianKillsPerMinute, hurt);
    out << line;
  }
  return out.str();
}

}  // namespace balance
