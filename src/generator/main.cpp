// vortigen: command-line generator of random automata.
#include <iostream>

#include "generator/command_line.h"
#include "util/platform.h"

int main(int argc, char** argv) {
  zel::platform::guard_file_writes();
  return zel::run_vortigen(argc, argv, std::cerr);
}
