// zel: the zelmora automaton library from the shell.
#include <iostream>

#include "cli/command_line.h"
#include "util/platform.h"

int main(int argc, char** argv) {
  // Nothing here writes through C's stdio: standard output may be buffered
  // by the C++ stream alone.
  std::ios::sync_with_stdio(false);
  // An interrupted run leaves no temporary file beside the files it writes.
  zel::platform::guard_file_writes();
  return zel::cli::run_zel(argc, argv, std::cout, std::cerr);
}
