// Running another program and waiting for it: the only place where the
// library starts a process. The program is run directly, never through a
// command interpreter, so a name or an argument holding blanks, quotes or shell
// operators reaches the program as it stands and is never read as a command.
#pragma once

#include "util/lists.h"

namespace zel::process {

struct run_result {
  bool started = false;  // false: the program could not be run (error says why)
  int exit_status = -1;  // its exit status; 128 + the signal number when a signal ended it
  String error;          // empty when started
};

// Runs program with the arguments (argument 0 is the program text itself) and
// waits for it to end. A program text without a slash is looked for in the
// directories of PATH, as a shell would; the environment is this process's.
run_result run_program(const String& program, const list_String& arguments);

}  // namespace zel::process
