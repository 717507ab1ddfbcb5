// Prints how far each scripted player gets on each street and how long it lives, as a table:
//   build/release/tests/levels/level_balance [LevelN ...]   (no names: every street)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/levels/scripted_player.h"

// Plays every wanted street once with each of the three styles, on a freshly loaded level each
// time, and prints one table row per run. A level that fails to load ends the program with status
// 1, its message going to stderr, apart from the table.
int main(int argc, char** argv) {
  const char* scenes[] = {"Level1", "Level2", "Level3", "Level4", "Level5"};
  const levels::Style styles[] = {levels::Style::Bodies, levels::Style::Heads, levels::Style::Tanks};
  std::printf(
      "| level | player | distance (m) | lived (s) | kills | headshots | waves | tanks blown | health left | "
      "end |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (int i = 0; i < 5; ++i)
    for (levels::Style style : styles) {
      // With no names given every street is wanted; otherwise one exact match is enough.
      bool wanted = argc < 2;
      for (int a = 1; a < argc; ++a) wanted = wanted || std::strcmp(argv[a], scenes[i]) == 0;
      if (!wanted) continue;
      levels::LevelPlayer level(scenes[i], i + 1);
      if (!level.ok()) {
        std::fprintf(stderr, "%s: %s\n", scenes[i], level.error().c_str());
        return 1;
      }
      const levels::RunResult r = level.play(style, 900);
      // The waves are counted after the run, when those that came in are no longer among them, so
      // the total adds them back: 3 in and 4 left print as 3/7.
      std::printf("| %s | %s | %.0f | %.0f | %d | %d | %d/%d | %d | %.0f | %s |\n", scenes[i],
                  levels::styleName(style), r.distance, r.seconds, r.kills, r.headshots, r.wavesArmed,
                  level.counts().waves + r.wavesArmed, r.tanksBlown, r.health,
                  r.cleared ? "cleared"
                  : r.died  ? "died"
                            : "time");
      if (std::getenv("LEVEL_BALANCE_WHERE")) std::printf("%s\n", level.where().c_str());
      // Shows each row as soon as its run ends.
      std::fflush(stdout);
    }
  return 0;
}
