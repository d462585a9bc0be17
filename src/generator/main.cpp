// vortigen: command-line generator of random automata.
#include <iostream>

#include "generator/command_line.h"

int main(int argc, char** argv) { return zel::run_vortigen(argc, argv, std::cerr); }
