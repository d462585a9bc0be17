// Runs the zel command inside the test's process, as main would, and keeps
// what it writes on its two streams.
#pragma once

#include <sstream>
#include <vector>

#include "cli/command_line.h"
#include "util/lists.h"

namespace zel::cli {

// Runs zel with the arguments; its status, standard output and error.
inline int zel(const list_String& arguments, String& out, String& err) {
  std::vector<const char*> argv = {"zel"};
  for (const String& a : arguments) argv.push_back(a.c_str());
  std::ostringstream o, e;
  const int status = run_zel(static_cast<int>(argv.size()), argv.data(), o, e);
  out = o.str();
  err = e.str();
  return status;
}

}  // namespace zel::cli
