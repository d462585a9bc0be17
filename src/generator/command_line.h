// The vortigen command line: the arguments read into a run description, the
// help and version texts, and the run from the arguments to the exit status.
// main only forwards to run_vortigen, so tests drive the same code.
#pragma once

#include <iosfwd>

#include "util/lists.h"

namespace zel {

class zel_tpen_fichier;

// What the first arguments ask for.
enum class vortigen_request {
  no_argument,   // nothing after the program name
  french_help,   // "-aide"
  english_help,  // "-h"
  version,       // "-v"
  wrong_count,   // fewer than five arguments, none of the three words first
  generate,      // name, states, density, inputs, outputs [-a] [-go]
};

struct vortigen_arguments {
  vortigen_request request = vortigen_request::no_argument;
  String name;  // as typed, directory part included
  int states = 0;
  int density = 0;  // percent
  int inputs = 0;
  int outputs = 0;
  bool alone = false;       // "-a": at most one output per transition
  bool graph_only = false;  // "-go": states and transitions only
  String file_name;         // name + ".zel"
};

extern const char* const kVortigenVersion;

// Reads a count the way atol does (leading blanks, optional sign, digits up to
// the first other character, 0 without digits), held to the range of a 32-bit
// int: a count beyond it gives the nearest bound.
int read_count(const char* text);

// The end of a generation once the automaton is built: the determinism test
// (not with graph only), whose failure shows the report in the big message
// window and answers 1 with no file (a file of that name is left as it was);
// then the file and the end message. The file is written to a temporary name
// before the test and renamed into place after it. Returns the exit status.
int test_and_write_automaton(const zel_tpen_fichier& automaton, const vortigen_arguments& arguments,
                             std::ostream& err);

// Reads argv[0 .. argc - 1] (argv[0] is the program name).
vortigen_arguments parse_vortigen_arguments(int argc, const char* const* argv);

String vortigen_french_help();
String vortigen_english_help();
String vortigen_version_text();
String vortigen_wrong_count_text();

// The whole run: windows for help, version and a wrong argument count, the
// generation otherwise. Diagnostics go to err. Returns the exit status.
int run_vortigen(int argc, const char* const* argv, std::ostream& err);

}  // namespace zel
