// zel simulate: a step-by-step run of an automaton (model/simulation.h),
// driven by a script or by the simulation window.
//
// A script gives one step per line:
//
//   # a comment; blank lines are skipped
//   I0 I2          a step: I0 and I2 present, every other signal absent
//   I0=1, I1=0     the same with values (0 or 1); blanks and commas separate
//   -              a step with no signal present
//   INIT           back to before the initial transition
//   QUIT           the end of the run: the lines after it are not read
//
// The signals are the automaton's inputs, locals and pre names; the first
// step of a run takes the initial transition. The trace has one line per
// step on standard output:
//
//   step 1: - -> state0 (transition 0) / -
//   step 2: state0 -> state2 (transition 5) / O0, O1
//   step 3: state2 stays / -
//   step 4: state2 -> end (transition 9) / O1      a final transition
//   INIT
//   step 5: state s0: non-deterministic: transitions 1 and 2 hold
//
// after "/" the actions emitted (those of the transition, then those of the
// state entered), "-" for none. A step that meets a non-deterministic,
// incomplete or unusable state ends the run there: the automaton is never
// guessed on.
//
// Statuses: 0 the script ran to its end (or QUIT); 1 the run met such a
// state; 2 the automaton or the script could not be read, or a line of the
// script names no signal or gives a value other than 0 and 1 (reported as
// "zel: error: SCRIPT:LINE: ..." before any step is run).
#pragma once

#include <iosfwd>
#include <memory>

#include "model/container.h"
#include "model/simulation.h"
#include "util/lists.h"

namespace zel::cli {

// One line of a script, read.
struct script_step {
  enum kind_type { step, init, quit } kind = step;
  std::vector<int> values;  // one per signal, for a step
  int line = 0;
};

// Reads a whole script against the automaton's signals. False, with
// "NAME:LINE: ..." in error, at the first line that is not understood.
bool read_script(std::istream& in, const String& name, const list_String& signals,
                 std::vector<script_step>& steps, String& error);

// Runs the steps on the automaton and writes the trace. 0, or 1 when a step
// met a state the run cannot go through.
int run_script(const zel_tpen_fichier& automaton, const std::vector<script_step>& steps,
               std::ostream& out);

// The trace of a step that went through, as a line of the trace without its
// "step N: ": "FROM -> TO (transition T) / ACTIONS", "-> end", "stays".
String step_trace(const zel_tpen_fichier& automaton, const step_result& result);

// zel simulate FILE --script SCRIPT ("-" for standard input).
int run_simulate_script(const String& file, const String& script, std::istream& standard_input,
                        std::ostream& out, std::ostream& err);

// What the output panel lists: the outputs, then the actions that name no
// output, each name once.
list_String simulation_outputs(const zel_tpen_fichier& automaton);

}  // namespace zel::cli
