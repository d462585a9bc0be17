// The output panel of a step-by-step simulation: the signals listed page by
// page, each with an indicator coloured by its current value (blue present,
// red absent, yellow undetermined), and "-" and "+" buttons that turn the
// pages. The panel is either a window of its own, 240 pixels wide, shown under
// the mouse pointer, or a group of widgets placed at a horizontal offset in a
// window that the caller owns.
//
// Invariants: rows per page = (height - 85) / 16 and at least 1; signal k is
// shown on page k / rows, row k % rows; the current page never passes the
// page of the last signal; states change only through eval.
//
// Without a display no widget is built: the constructor writes one line on
// standard error and the panel keeps its names, states and page all the same.
#pragma once

#include <FL/Enumerations.H>

#include "forms/panel_place.h"
#include "util/lists.h"

class Fl_Box;
class Fl_Browser;
class Fl_Button;
class Fl_Widget;
class Fl_Window;

namespace zel {

class OFD_simulator_output {
 public:
  // The smallest height that gives a row, and the largest an X window can
  // have; a height outside is reported and brought within.
  static constexpr int kMinHeight = 101;
  static constexpr int kMaxHeight = 32767;

  // A window of its own, 240 by h pixels, with the title, shown at once.
  OFD_simulator_output(int h, const char* title);
  // The widgets added to the caller's window, shifted right by x, with the
  // name as a label above the list; nothing shown.
  OFD_simulator_output(Fl_Window* window, int x, int h, const char* name);
  // Hides and releases the panel's own window, or takes the panel's widgets
  // out of the caller's window; empties the name list.
  ~OFD_simulator_output() = default;
  OFD_simulator_output(const OFD_simulator_output&) = delete;
  OFD_simulator_output& operator=(const OFD_simulator_output&) = delete;

  // Adds a signal whose state is undetermined (2); the page follows it.
  void add(const String& name);
  // Copies one value per signal into the states and recolours the indicators.
  void eval(const int* values);
  // One page forward or back when there is one; redisplays in any case.
  void next_page();
  void previous_page();
  // Colours the indicator of a row from the state of the signal it shows.
  void internal_colorise(int row);
  // Does nothing: the panel has nothing to wait for.
  void check() {}

  Fl_Button* my_plus_button() const { return plus_; }
  Fl_Button* my_moins_button() const { return minus_; }

  int current_page() const { return page_; }
  int rows_per_page() const { return rows_; }
  int nbr_signals() const { return static_cast<int>(names_.size()); }
  const list_String& names() const { return names_; }
  const list_int& states() const { return states_; }
  // The colour a state is shown in.
  static Fl_Color colour_of(int state);

  // The widgets; null (and no indicators) without a display.
  Fl_Window* window() const { return place_.window(); }
  Fl_Browser* browser() const { return browser_; }
  Fl_Box* indicator(int row) const;

 private:
  void build(int x, int h, const char* name, bool standalone);
  void show_page();

  panel_place place_;
  int x_ = 0;
  int page_ = 0;
  int rows_ = 1;
  String title_;
  list_String names_;
  std::vector<Fl_Box*> indicators_;
  Fl_Browser* browser_ = nullptr;
  Fl_Button* plus_ = nullptr;
  Fl_Button* minus_ = nullptr;
  list_int states_;
};

}  // namespace zel
