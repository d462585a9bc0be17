// The window of an automaton view: an OFL_automaton_view filling it, and a
// bar below with the buttons "fit", "+", "-" and "close" and a line that tells
// the size of the automaton, the scale, how to move the view, and when the
// view is so dense that only some of the transitions are drawn. The window
// is as large as the screen allows, up to 1000 by 760 pixels.
//
// Building the window (the constructor) is kept apart from its loop (open,
// poll, close) so that tests can read its widgets and act on them. Without a
// display the constructor builds nothing and activation writes one line on
// standard error and returns at once, as if the window had been closed.
#pragma once

#include <memory>

#include "forms/automaton_scene.h"

class Fl_Box;
class Fl_Button;
class Fl_Double_Window;
class Fl_Widget;

namespace zel {

class OFL_automaton_view;

class OFD_automaton_viewer {
 public:
  OFD_automaton_viewer(std::shared_ptr<const automaton_scene> scene, const String& title);
  ~OFD_automaton_viewer();
  OFD_automaton_viewer(const OFD_automaton_viewer&) = delete;
  OFD_automaton_viewer& operator=(const OFD_automaton_viewer&) = delete;

  // Shows the window and runs it until "close" or until it is closed.
  void activation();

  // ---- activation in steps, for tests
  void open();
  // One pass of the loop; true once it is over.
  bool poll();
  void close();

  // The widgets; null without a display.
  Fl_Double_Window* window() const { return window_; }
  OFL_automaton_view* view() const { return view_; }
  Fl_Box* status() const { return status_; }
  Fl_Button* fit_button() const { return fit_; }
  Fl_Button* plus_button() const { return plus_; }
  Fl_Button* minus_button() const { return minus_; }
  Fl_Button* close_button() const { return close_; }

 private:
  void show_status();
  static void view_changed(Fl_Widget*, void* self);

  std::shared_ptr<const automaton_scene> scene_;
  String title_;
  bool finished_ = false;
  int shown_stride_ = 1;  // as the status line tells it
  Fl_Double_Window* window_ = nullptr;
  OFL_automaton_view* view_ = nullptr;
  Fl_Box* status_ = nullptr;
  Fl_Button* fit_ = nullptr;
  Fl_Button* plus_ = nullptr;
  Fl_Button* minus_ = nullptr;
  Fl_Button* close_ = nullptr;
};

}  // namespace zel
