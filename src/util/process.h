// Running another program and waiting for it: the only place where the
// library starts a process. The program is run directly, never through a
// command interpreter, so a name or an argument holding blanks, quotes or shell
// operators reaches the program as it stands and is never read as a command.
#pragma once

#include <string_view>

#include "util/lists.h"

namespace zel::process {

struct run_result {
  bool started = false;  // false: the program could not be run (error says why)
  int exit_status = -1;  // its exit status; 128 + the signal number when a signal ended it
  String error;          // empty when started
  int error_number = 0;  // the system's error number when it could not be run (ENOENT: not found)
};

// Runs program with the arguments (argument 0 is the program text itself) and
// waits for it to end. A program text without a slash is looked for in the
// directories of PATH, as a shell would; the environment is this process's.
run_result run_program(const String& program, const list_String& arguments);

// The same for a program used as a filter (Graphviz's dot turning a graph
// into a picture): input is written on its standard input, which is then
// closed, and what it writes on its standard output and standard error is
// collected whole into output and errors. The three move together, so a
// program that writes much before it has read everything never waits on us
// while we wait on it. A program that stops reading early is not an error
// here: the rest of the input is dropped, and its exit status tells how it
// fared.
run_result run_filter(const String& program, const list_String& arguments,
                      std::string_view input, String& output, String& errors);

}  // namespace zel::process
