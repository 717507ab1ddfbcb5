#pragma once
// The `shamble` command line: subcommands play, run, check, bake and save show (see --help).
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/defaults.h"

namespace app {

/// Parses the arguments (without the program's name) and runs the subcommand; returns the exit
/// status. A wrong argument prints a one-line reason and the usage to `err` and returns 2.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const cli::Environment& env);

/// The same for `main`, with the process's streams and environment.
int runCommandLine(int argc, const char* const* argv);

}  // namespace app
