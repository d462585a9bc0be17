/*
 * Shows an automaton scene in a window of its own, with a bar of buttons and a status line under
 * the view. The constructor builds the widgets only when a display is available; without one the
 * window pointer stays null, and opening, polling and closing do nothing. Control then runs
 * through open, repeated poll calls until one returns true, and close, which activation chains
 * into one blocking call. The view reports its changes through a callback that rewrites the status
 * line, while button clicks wait in FLTK's queue until poll reads them.
 */
#include "forms/automaton_viewer.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "forms/automaton_view.h"
#include "forms/display.h"
#include "util/g_time.h"

namespace zel {

namespace {

constexpr int kLargestWidth = 1000;
constexpr int kLargestHeight = 760;
constexpr int kSmallestSide = 200;
constexpr int kBar = 36;  // the height of the bar below the view

Fl_Button* add_button(int x, int y, int w, const char* label) {
  auto* button = new Fl_Button(x, y, w, 24, label);
  button->labelsize(13);
  return button;
}

}  // namespace

OFD_automaton_viewer::OFD_automaton_viewer(std::shared_ptr<const automaton_scene> scene,
                                           const String& title)
    : scene_(std::move(scene)), title_(title) {
  if (!display_available()) return;
  // The screen less some room, held between the limits: an 800 by 600 screen gives 760 by 520, a
  // 1920 by 1080 one gives 1000 by 760.
  const int w = std::max(kSmallestSide, std::min(kLargestWidth, Fl::w() - 40));
  const int h = std::max(kSmallestSide, std::min(kLargestHeight, Fl::h() - 80));
  // Creating a window makes it FLTK's current group, so the caller's group is saved here and
  // restored after end().
  Fl_Group* const enclosing = Fl_Group::current();
  window_ = new Fl_Double_Window(w, h);
  window_->copy_label(title_.c_str());
  // Closing through the window manager queues the window, which ends the loop.
  window_->callback(Fl_Widget::default_callback);
  view_ = new OFL_automaton_view(0, 0, w, h - kBar);
  new Fl_Box(FL_FLAT_BOX, 0, h - kBar, w, kBar, nullptr);
  fit_ = add_button(8, h - kBar + 6, 50, "fit");
  plus_ = add_button(62, h - kBar + 6, 30, "+");
  minus_ = add_button(96, h - kBar + 6, 30, "-");
  status_ = new Fl_Box(FL_NO_BOX, 134, h - kBar + 6, w - 134 - 76, 24, nullptr);
  status_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  status_->labelsize(12);
  close_ = add_button(w - 68, h - kBar + 6, 60, "close");
  // The view takes up a resize, so the bar keeps its height.
  window_->resizable(view_);
  window_->end();
  Fl_Group::current(enclosing);
  // Set after the status box exists and before the scene, whose first view already calls back and
  // fills the status line.
  view_->callback(view_changed, this);
  view_->scene(scene_);
}

OFD_automaton_viewer::~OFD_automaton_viewer() { delete window_; }

void OFD_automaton_viewer::view_changed(Fl_Widget*, void* self) {
  static_cast<OFD_automaton_viewer*>(self)->show_status();
}

void OFD_automaton_viewer::show_status() {
  if (status_ == nullptr) return;
  const std::size_t states = scene_ ? scene_->states.size() : 0;
  const std::size_t transitions = scene_ ? scene_->transitions.size() : 0;
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.3g", view_->scale());
  String text = std::to_string(states) + " states, " + std::to_string(transitions) +
                " transitions    scale " + scale +
                " px/unit    wheel, + -: zoom    drag, arrows: scroll    f: fit";
  // This stride comes from the last draw, not from the redraw a view change has just requested, so
  // poll compares it again later.
  shown_stride_ = view_->last_drawn().stride;
  if (shown_stride_ > 1)
    text = "so dense that 1 transition in " + std::to_string(shown_stride_) +
           " is drawn: zoom in to see them all    " + text;
  status_->copy_label(text.c_str());
}

void OFD_automaton_viewer::activation() {
  if (window_ == nullptr) {
    std::cerr << "OFD_automaton_viewer: a display is needed to show the automaton\n" << std::flush;
    return;
  }
  open();
  while (!poll()) zel::usleep(1000);
  close();
}

void OFD_automaton_viewer::open() {
  if (window_ == nullptr) return;
  // Cleared so that a viewer that was closed can be opened again.
  finished_ = false;
  show_status();
  window_->show();
  view_->take_focus();
}

bool OFD_automaton_viewer::poll() {
  if (window_ == nullptr) return true;
  Fl::check();
  // The buttons have no callback of their own, so FLTK queues them; the loop empties the queue,
  // handling several clicks in one poll.
  for (Fl_Widget* queued = Fl::readqueue(); queued != nullptr; queued = Fl::readqueue()) {
    if (queued == fit_) {
      view_->fit();
    } else if (queued == plus_) {
      view_->zoom_in();
    } else if (queued == minus_) {
      view_->zoom_out();
    } else if (queued == close_ || queued == window_) {
      finished_ = true;
    }
    // The buttons keep the keys for the view.
    if (queued != window_ && queued != close_) view_->take_focus();
  }
  if (!window_->shown()) finished_ = true;
  // A redraw may have thinned the transitions, or stopped thinning them.
  if (view_->last_drawn().stride != shown_stride_) show_status();
  return finished_;
}

void OFD_automaton_viewer::close() {
  if (window_ == nullptr) return;
  window_->hide();
  // Lets FLTK process the hiding now, since no further poll may follow.
  Fl::check();
}

}  // namespace zel
