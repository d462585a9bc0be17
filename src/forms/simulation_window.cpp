/*
 * Lays out a simulation as one window, with an optional automaton view, the input panel and the
 * output panel in a row above a status line, and carries values between the caller and these
 * parts. Without a display the constructor leaves the widget pointers null, and the methods that
 * use them test for that. In a step, wait blocks in the input panel's check and fills the values;
 * the caller then passes its results to show_outputs and show_state. open must come before wait,
 * because the input panel reads a window that is not shown as QUIT.
 */
#include "forms/simulation_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

#include <algorithm>
#include <iostream>

#include "forms/automaton_view.h"
#include "forms/display.h"
#include "forms/message_boxes.h"
#include "forms/simulator_input.h"
#include "forms/simulator_output.h"

namespace zel {

namespace {

constexpr int kInputWidth = 400;
constexpr int kOutputWidth = 240;
constexpr int kStatus = 30;  // the status line's height
constexpr int kLargestView = 800;
constexpr int kSmallestView = 300;
constexpr int kLargestHeight = 640;
constexpr int kSmallestHeight = 420;

// The room for the window on this screen, and for its view.
int window_height() { return std::max(kSmallestHeight, std::min(kLargestHeight, Fl::h() - 80)); }
// A screen 1280 wide leaves 1280 - 40 - 400 - 240 = 600 for the view; one 800 wide leaves 120,
// which is raised to 300.
int view_width() {
  return std::max(kSmallestView, std::min(kLargestView, Fl::w() - 40 - kInputWidth - kOutputWidth));
}

}  // namespace

OFD_simulation_window::OFD_simulation_window(std::shared_ptr<const automaton_scene> scene,
                                             const list_String& inputs, const list_String& outputs,
                                             const String& title)
    : notify_(fl_show_Salert) {
  if (!display_available()) {
    std::cerr << "OFD_simulation_window: a display is needed to show the simulation\n"
              << std::flush;
    return;
  }
  const int h = window_height();
  const int panels = h - kStatus;
  const int left = scene ? view_width() : 0;
  const int w = left + kInputWidth + kOutputWidth;
  // Creating a window makes it FLTK's current group, so the caller's group is saved here and put
  // back once the children are added.
  Fl_Group* const enclosing = Fl_Group::current();
  window_ = new Fl_Double_Window(w, h);
  window_->copy_label(title.c_str());
  window_->callback(Fl_Widget::default_callback);  // closing reads as QUIT
  new Fl_Box(FL_FLAT_BOX, 0, 0, w, h, nullptr);
  if (scene) view_ = new OFL_automaton_view(0, 0, left, panels);
  status_ = new Fl_Box(FL_FLAT_BOX, 0, panels, w, kStatus, nullptr);
  status_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  status_->labelsize(13);
  window_->end();
  Fl_Group::current(enclosing);
  inputs_.reset(new OFD_simulator_input(window_, left, panels));
  outputs_.reset(new OFD_simulator_output(window_, left + kInputWidth, panels, "Outputs"));
  for (const String& name : inputs) inputs_->add(name);
  for (const String& name : outputs) outputs_->add(name);
  if (view_ != nullptr) view_->scene(std::move(scene));
}

OFD_simulation_window::~OFD_simulation_window() {
  // The panels take their widgets out of the window before it goes.
  outputs_.reset();
  inputs_.reset();
  delete window_;
}

bool OFD_simulation_window::view_fits(const automaton_scene& scene) {
  if (!display_available()) return false;
  // The sizes must stay those the constructor gives the view, or the answer would be about another
  // room.
  return OFL_automaton_view::fits_readably(scene, view_width(), window_height() - kStatus);
}

void OFD_simulation_window::open() {
  if (window_ != nullptr) window_->show();
}

void OFD_simulation_window::wait(int& init, int& quit, std::vector<int>& values) {
  if (window_ == nullptr) {
    quit = 1;
    return;
  }
  // One zero per input, so INIT and QUIT hand back zeros and GO has a place for each value.
  values.assign(static_cast<std::size_t>(inputs_->nbr_signals()), 0);
  inputs_->check(&init, &quit, values.data());
}

void OFD_simulation_window::show_outputs(const std::vector<int>& values) {
  if (outputs_ == nullptr) return;
  std::vector<int> states(values);
  // Missing outputs become 2, shown as undetermined, and extra values are cut: {1} for three
  // outputs gives 1, 2, 2.
  states.resize(static_cast<std::size_t>(outputs_->nbr_signals()), 2);
  outputs_->eval(states.data());
}

void OFD_simulation_window::show_state(int state, const String& text) {
  if (window_ == nullptr) return;
  if (view_ != nullptr) view_->highlight(state);
  status_->copy_label(literal_label(text).c_str());
}

void OFD_simulation_window::report(const String& text) const {
  if (notify_) notify_(text);
}

void OFD_simulation_window::close() {
  if (window_ == nullptr) return;
  window_->hide();
  Fl::check();
}

}  // namespace zel
