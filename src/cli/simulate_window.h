// zel simulate without a script: the run in the simulation window
// (forms/simulation_window.h), its steps taken by the same model step
// (model/simulation.h) and traced by the same lines (simulate.h) as a
// script's. Part of the zel front end that links the forms library.
#pragma once

#include <iosfwd>
#include <memory>

#include "model/container.h"
#include "util/lists.h"

namespace zel {
class OFD_simulation_window;
}

namespace zel::cli {

// The simulation window for the automaton: its signals and outputs, and its
// view when it fits on the screen.
std::unique_ptr<OFD_simulation_window> simulation_window_for(const zel_tpen_fichier& automaton,
                                                             const String& title);

// The run in the window until QUIT or until the window is closed: INIT goes
// back to before the initial transition (outputs undetermined), GO runs a
// step with the signals checked, shows the state reached (highlighted in the
// view, named in the status line) and the outputs emitted, or reports in a
// message window the state that stopped the step, which the run stays in.
void simulate_in_window(const zel_tpen_fichier& automaton, OFD_simulation_window& window);

// zel simulate FILE: the simulation window. 2 without a display.
int run_simulate_window(const String& file, std::ostream& err);

}  // namespace zel::cli
