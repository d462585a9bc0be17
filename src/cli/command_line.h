// The zel command line: the subcommands and their options (CLI11), the
// dispatch to the subcommand functions of this folder, and the exit status.
// main only forwards to run_zel.
//
// Exit statuses: 0 success; 1 a finding (zel check) or an output that could
// not be made; 2 bad usage (an unknown option, a missing or out-of-range
// value) or a file that cannot be read or parsed. Usage errors are written
// as "zel: error: ..." on standard error.
#pragma once

#include <iosfwd>

namespace zel::cli {

// The whole run: out and err stand for standard output and standard error.
int run_zel(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace zel::cli
