/*
 * Hands the command line to `runCommandLine` and returns its status.
 */
#include "app/cli/cli.h"

int main(int argc, char** argv) {
  return app::runCommandLine(argc, argv);
}
