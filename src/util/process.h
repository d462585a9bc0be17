// Running another program (Graphviz's dot, for instance) as a child process:
// its standard input is fed from a text, its standard output and standard
// error are collected whole. The program is looked up in PATH and started
// directly, never through a shell, so no argument is ever reinterpreted.
//
// Errors are not thrown: a program that cannot be started answers started ==
// false with the system's reason (ENOENT's text when it is not installed).
// Depends on platform.h and the standard library only.
#pragma once

#include <string_view>
#include <vector>

#include "util/lists.h"

namespace zel {

struct process_result {
  bool started = false;  // false: the program could not be run; reason says why
  int error = 0;         // the system's error number when it could not be run
  String reason;
  // The exit status, or 128 + the signal's number when a signal ended it.
  int exit_status = -1;
  String output;  // what it wrote on its standard output
  String errors;  // what it wrote on its standard error
};

// Runs arguments[0] (looked up in PATH) with arguments, writes input on its
// standard input and closes it, and waits for the program to end. A program
// that stops reading early is not an error of ours: the rest of the input is
// dropped, and the exit status tells how the program fared.
process_result run_program(const std::vector<String>& arguments, std::string_view input);

}  // namespace zel
