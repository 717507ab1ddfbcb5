#pragma once
// The subcommands that the command line runs itself: check, bake and save show. Each prints to
// `out` (results) and `err` (failures) and returns the exit status.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app::cli {

/// `shamble check`: every problem of the content as `FILE: OBJECT-PATH: COMPONENT.FIELD: reason`,
/// then a one-line summary. 0 without problems, 1 with.
int checkCommand(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err);

/// `shamble bake`: bakes and stores the navigation mesh of each scene named (every scene file when
/// none is); a scene with nothing to walk on gets none. 0 when none failed, 1 otherwise.
int bakeCommand(const std::filesystem::path& contentDir, const std::vector<std::string>& scenes,
                std::ostream& out, std::ostream& err);

/// `shamble save show`: the save file as JSON. 1 when it is missing or not a valid save.
int saveShowCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace app::cli
