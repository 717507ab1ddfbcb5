// The balance table: the scripted player's profiles on the five streets over many seeds.
//
//   level_balance [--seeds N] [--first SEED] [--profiles person,heads,...] [LevelN ...]
//       plays each street with each profile once per seed and prints one tab-separated row a run;
//   level_balance --summary < ROWS
//       reads such rows and prints the table per street and profile in Markdown (what scripts/balance
//       writes into docs/balance.md).
// No street names: every street. Profiles: person, heads, bodies, tanks, unaided (default: person,heads).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/levels/balance_rows.h"
#include "tests/scripted-player/scripted_player.h"

namespace {

int usage(const char* why) {
  std::fprintf(
      stderr,
      "level_balance: %s\nusage: level_balance [--seeds N] [--first SEED] [--profiles LIST] [LevelN ...]\n"
      "       level_balance --summary < ROWS\n",
      why);
  return 2;
}

std::optional<scripted::Profile> profileNamed(const std::string& name) {
  for (auto p : {scripted::Profile::Person, scripted::Profile::Heads, scripted::Profile::Bodies,
                 scripted::Profile::Tanks, scripted::Profile::Unaided})
    if (name == scripted::profileName(p) || (name == "tanks" && p == scripted::Profile::Tanks)) return p;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 20;
  std::uint64_t first = 1;
  std::vector<scripted::Profile> profiles = {scripted::Profile::Person, scripted::Profile::Heads};
  std::vector<int> levels;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--summary") {
      std::cout << balance::summaryTable(balance::readRows(std::cin));
      return 0;
    }
    if ((arg == "--seeds" || arg == "--first" || arg == "--profiles") && a + 1 >= argc)
      return usage(("no value after " + arg).c_str());
    if (arg == "--seeds") {
      seeds = std::atoi(argv[++a]);
      if (seeds < 1) return usage("--seeds takes a count of at least 1");
    } else if (arg == "--first") {
      first = std::strtoull(argv[++a], nullptr, 10);
    } else if (arg == "--profiles") {
      profiles.clear();
      std::stringstream list(argv[++a]);
      for (std::string name; std::getline(list, name, ',');) {
        auto p = profileNamed(name);
        if (!p) return usage(("no profile " + name).c_str());
        profiles.push_back(*p);
      }
    } else if (arg.rfind("Level", 0) == 0 && arg.size() == 6 && arg[5] >= '1' && arg[5] <= '5') {
      levels.push_back(arg[5] - '0');
    } else {
      return usage(("unknown argument " + arg).c_str());
    }
  }
  if (levels.empty()) levels = {1, 2, 3, 4, 5};
  for (int index : levels)
    for (scripted::Profile profile : profiles)
      for (std::uint64_t seed = first; seed < first + std::uint64_t(seeds); ++seed) {
        const std::string scene = "Level" + std::to_string(index);
        scripted::LevelPlayer level(scene, index, seed);
        if (!level.ok()) {
          std::fprintf(stderr, "%s: %s\n", scene.c_str(), level.error().c_str());
          return 1;
        }
        const float street = level.counts().helicopterX + 1.11f;
        const scripted::RunResult r = level.play(profile, balance::kLimit);
        std::cout << balance::rowOf(index, profile, seed, street, r) << std::endl;
        if (std::getenv("LEVEL_BALANCE_WHERE")) std::cerr << level.where() << "\n";
      }
  return 0;
}
