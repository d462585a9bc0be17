/*
 * Drives the simulation window: builds it from the automaton's signals, outputs and scene, then
 * loops on its events until the user quits. Each pass waits for one event, runs a step from the
 * current state with the values the window filled in, and shows the outputs and the new state. The
 * window is built with simulation_outputs, and the loop indexes the emitted values by the same
 * list, so both must come from the same automaton.
 */
#include "cli/simulate_window.h"

#include <algorithm>
#include <ostream>

#include "cli/automaton_scene_of.h"
#include "cli/loading.h"
#include "cli/simulate.h"
#include "forms/display.h"
#include "forms/simulation_window.h"
#include "model/simulation.h"

namespace zel::cli {

std::unique_ptr<OFD_simulation_window> simulation_window_for(const zel_tpen_fichier& automaton,
                                                             const String& title) {
  automaton_simulation simulation(automaton);
  auto scene = std::make_shared<automaton_scene>(scene_of(automaton));
  // A scene that does not fit is dropped, and the window is then built with a null scene pointer.
  if (!OFD_simulation_window::view_fits(*scene)) scene.reset();
  return std::make_unique<OFD_simulation_window>(scene, simulation.signals(),
                                                 simulation_outputs(automaton), title);
}

void simulate_in_window(const zel_tpen_fichier& automaton, OFD_simulation_window& window) {
  automaton_simulation simulation(automaton);
  const list_String outputs = simulation_outputs(automaton);
  // Each action's place in the output panel.
  list_int place(static_cast<std::size_t>(automaton.nbr_actions()), -1);
  for (int a = 0; a < automaton.nbr_actions(); ++a) {
    const auto at = std::find(outputs.begin(), outputs.end(), automaton.ma_table_actions()[a]);
    // The search always succeeds, because simulation_outputs lists every action name, as an output
    // or by itself. With outputs O0, O1, an action O1 gets place 1.
    place[static_cast<std::size_t>(a)] = static_cast<int>(at - outputs.begin());
  }
  const String before = "before the initial transition: GO takes it";
  int current = -1;
  int number = 0;
  window.open();
  window.show_state(-1, before);
  std::vector<int> values;
  for (;;) {
    int init = 0;
    int quit = 0;
    window.wait(init, quit, values);
    // Quit is tested first, so it wins if both flags are set.
    if (quit != 0) break;
    if (init != 0) {
      current = -1;
      window.show_outputs(std::vector<int>(outputs.size(), 2));
      window.show_state(-1, before);
      continue;
    }
    const step_result r = simulation.step(current, values);
    ++number;
    // Unlike a script run, a failed step does not end the session: the current state and the
    // outputs shown stay, and the user can try other values. The step still uses up a number.
    if (!step_succeeded(r.outcome)) {
      const String problem = simulation_problem(automaton, r);
      window.show_state(current, "step " + std::to_string(number) + ": " + problem);
      window.report(problem);
      continue;
    }
    // Rebuilt from zeros at each step, so an output emitted earlier does not stay lit.
    std::vector<int> emitted(outputs.size(), 0);
    for (int a : r.actions)
      if (a >= 0 && a < automaton.nbr_actions()) emitted[place[a]] = 1;
    window.show_outputs(emitted);
    current = r.state;
    window.show_state(current, "step " + std::to_string(number) + ": " + step_trace(automaton, r));
  }
  window.close();
}

int run_simulate_window(const String& file, std::ostream& err) {
  // Comes before the load and before the window is made, as both would be wasted without a
  // display.
  if (!display_available()) {
    err << "zel: error: simulate needs a display (set DISPLAY); --script SCRIPT runs the "
           "simulation without one\n";
    return 2;
  }
  loaded_automaton loaded = load_automaton_quietly(file, err);
  if (!loaded.automaton) return 2;
  // Declared after loaded, so the window is destroyed before the automaton it was built from.
  std::unique_ptr<OFD_simulation_window> window =
      simulation_window_for(*loaded.automaton, "zel simulate " + file);
  simulate_in_window(*loaded.automaton, *window);
  return 0;
}

}  // namespace zel::cli
