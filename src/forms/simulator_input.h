// The input panel of a step-by-step simulation: two check lists of the input
// signals ("Signal": present in the next step; "Sticky": kept present from one
// step to the next) and the buttons INIT, GO and QUIT. The panel is either a
// window of its own, 400 pixels wide, shown under the mouse pointer, or a group
// of widgets placed at a horizontal offset in a window that the caller owns
// (and shows). The panel only collects values; the simulation is its caller's.
//
// A panel whose window is closed or not shown answers as if QUIT were pressed,
// so that a caller waiting on it is never held by a window it cannot see.
// Without a display no widget is built: the constructor writes one line on
// standard error, the names are still kept, and check and eval answer QUIT.
#pragma once

#include "forms/panel_place.h"
#include "util/lists.h"

class Fl_Button;
class Fl_Check_Browser;
class Fl_Widget;
class Fl_Window;

namespace zel {

class OFD_simulator_input {
 public:
  // A window of its own, 400 by h pixels, titled "Inputs Pannel", shown at once.
  explicit OFD_simulator_input(int h);
  // The widgets added to the caller's window, shifted right by x; nothing shown.
  OFD_simulator_input(Fl_Window* window, int x, int h);
  // Hides and releases the panel's own window, or takes the panel's widgets
  // out of the caller's window; empties the name list.
  ~OFD_simulator_input() = default;
  OFD_simulator_input(const OFD_simulator_input&) = delete;
  OFD_simulator_input& operator=(const OFD_simulator_input&) = delete;

  // Appends a signal to the name list and as an unchecked line to both lists.
  void add(const String& name);

  // Waits for INIT, GO or QUIT. QUIT sets *quit to 1 and leaves *init as it
  // was. Otherwise *quit becomes 0; INIT unchecks every signal and sets *init
  // to 1; GO sets *init to 0 and values[i] to 1 for each checked signal i and 0
  // for the others, then unchecks every signal that is not sticky. values must
  // hold one integer per signal.
  void check(int* init, int* quit, int* values);

  // One poll of the panel: *quit becomes 1 if QUIT was pressed; otherwise 0,
  // and signal i is shown checked exactly when values[i] is not 0.
  void eval(int* quit, const int* values);

  int nbr_signals() const { return static_cast<int>(names_.size()); }
  const list_String& names() const { return names_; }

  // The widgets; null without a display.
  Fl_Window* window() const { return place_.window(); }
  Fl_Check_Browser* signal_browser() const { return signals_; }
  Fl_Check_Browser* sticky_browser() const { return sticky_; }
  Fl_Button* init_button() const { return init_; }
  Fl_Button* go_button() const { return go_; }
  Fl_Button* quit_button() const { return quit_; }

 private:
  void build(int x, int h);
  // Lets FLTK handle pending events and reads one queued widget; the QUIT
  // button when the panel's window was closed or is not shown.
  Fl_Widget* next_press();
  void take_values(int* values);

  panel_place place_;
  Fl_Button* quit_ = nullptr;
  Fl_Button* go_ = nullptr;
  Fl_Button* init_ = nullptr;
  Fl_Check_Browser* signals_ = nullptr;
  Fl_Check_Browser* sticky_ = nullptr;
  list_String names_;
};

}  // namespace zel
