// The window of a step-by-step simulation: the input panel (signals present
// in the next step, sticky signals, INIT, GO, QUIT) and the output panel
// (outputs blue when present, red when absent, yellow before any step) of
// simulator_input.h and simulator_output.h, side by side, with an automaton
// view at their left that highlights the current state when the caller gives
// a scene, and a status line below. The simulation itself is the caller's:
// the window collects the values of a step and shows what the step did.
//
// Building is kept apart from showing (open) so that tests can read the
// widgets; a message about a step (a non-deterministic or incomplete state)
// goes through a notifier that tests can replace. Without a display nothing
// is built (the constructor writes one line on standard error) and wait
// answers QUIT.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "forms/automaton_scene.h"

class Fl_Box;
class Fl_Double_Window;

namespace zel {

class OFD_simulator_input;
class OFD_simulator_output;
class OFL_automaton_view;

class OFD_simulation_window {
 public:
  // scene: the automaton drawn at the left, or null for no view. inputs and
  // outputs: the names listed by the two panels, in order.
  OFD_simulation_window(std::shared_ptr<const automaton_scene> scene, const list_String& inputs,
                        const list_String& outputs, const String& title);
  ~OFD_simulation_window();
  OFD_simulation_window(const OFD_simulation_window&) = delete;
  OFD_simulation_window& operator=(const OFD_simulation_window&) = delete;

  // Whether the scene would be drawn readably in the room this window gives
  // its view on this screen: the caller then passes it, else null.
  static bool view_fits(const automaton_scene& scene);

  void open();
  // Waits for INIT, GO or QUIT, as the input panel's check: quit 1 on QUIT
  // (or when the window is closed); otherwise init 1 on INIT, or 0 and one
  // value per input on GO.
  void wait(int& init, int& quit, std::vector<int>& values);
  // One value per output: 1 present, 0 absent, anything else undetermined.
  void show_outputs(const std::vector<int>& values);
  // The current state (-1 for none) highlighted in the view, and the status line.
  void show_state(int state, const String& text);
  // A message about a step, in a message window (or the notifier's way).
  void report(const String& text) const;
  void set_notifier(std::function<void(const String&)> notify) { notify_ = std::move(notify); }
  void close();

  // The widgets; null without a display (and the view without a scene).
  Fl_Double_Window* window() const { return window_; }
  OFL_automaton_view* view() const { return view_; }
  OFD_simulator_input* inputs() const { return inputs_.get(); }
  OFD_simulator_output* outputs() const { return outputs_.get(); }
  Fl_Box* status() const { return status_; }

 private:
  std::function<void(const String&)> notify_;
  Fl_Double_Window* window_ = nullptr;
  OFL_automaton_view* view_ = nullptr;
  Fl_Box* status_ = nullptr;
  // Released before the window: their widgets are its children.
  std::unique_ptr<OFD_simulator_input> inputs_;
  std::unique_ptr<OFD_simulator_output> outputs_;
};

}  // namespace zel
