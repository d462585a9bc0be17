/*
 * Shows two parallel check lists and three buttons, and turns what the user does there into values
 * for the caller. Both constructors go through build, and add keeps the names and the two lists in
 * the same order, so signal i is line i + 1 of each list. check and eval both read the panel
 * through next_press, which runs FLTK's events and takes one widget from its queue; check repeats
 * this until a button is pressed, while eval does it once.
 */
#include "forms/simulator_input.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>

#include <iostream>

#include "forms/display.h"
#include "forms/widget_helpers.h"
#include "util/g_time.h"

namespace zel {

namespace {

constexpr int kWidth = 400;

Fl_Button* add_button(int x, int y, const char* label) {
  auto* button = fl_add_button(FL_NORMAL_BUTTON, x, y, 60, 20, label);
  button->labelfont(FL_TIMES);
  button->labelsize(12);
  return button;
}

void say_no_display() {
  std::cerr << "OFD_simulator_input: a display is needed to show the panel\n" << std::flush;
}

}  // namespace

OFD_simulator_input::OFD_simulator_input(int h) {
  if (!display_available()) {
    say_no_display();
    return;
  }
  place_.open_own(kWidth, h, [&] { build(0, h); });
  // Closing through the window manager queues the window: read as QUIT.
  place_.window()->callback(Fl_Widget::default_callback);
  fl_show_form(place_.window(), FL_PLACE_MOUSE, FL_TRANSIENT, "Inputs Pannel");
}

OFD_simulator_input::OFD_simulator_input(Fl_Window* window, int x, int h) {
  if (!display_available()) {
    say_no_display();
    return;
  }
  if (window == nullptr) {
    std::cerr << "ERROR in OFD_simulator_input: null window\n";
    return;
  }
  place_.join(window, [&] { build(x, h); });
}

void OFD_simulator_input::build(int x, int h) {
  fl_add_Stext(FL_NO_BOX, x + 80, 10, 40, 20, "Signal");
  fl_add_Stext(FL_NO_BOX, x + 280, 10, 40, 20, "Sticky");
  // Lists run from 30 to h - 40, ten pixels above the buttons: with h = 610 they end at 570 and
  // the buttons start at 580.
  signals_ = new Fl_Check_Browser(x + 10, 30, 180, h - 70);
  sticky_ = new Fl_Check_Browser(x + 210, 30, 180, h - 70);
  init_ = add_button(x + 10, h - 30, "INIT");
  go_ = add_button(x + 180, h - 30, "GO");
  quit_ = add_button(x + 330, h - 30, "QUIT");
}

void OFD_simulator_input::add(const String& name) {
  names_.push_back(name);
  if (signals_ == nullptr) return;
  signals_->add(name.c_str());
  sticky_->add(name.c_str());
}

// Without a window both this result and quit_ are null and would compare equal, so callers test
// the window first. Null otherwise means that nothing was queued.
Fl_Widget* OFD_simulator_input::next_press() {
  if (place_.window() == nullptr) return nullptr;
  Fl::check();
  Fl_Widget* pressed = Fl::readqueue();
  if (pressed == place_.window() || !place_.window()->shown()) return quit_;
  return pressed;
}

void OFD_simulator_input::take_values(int* values) {
  // The browser counts lines from 1, values from 0. With signals 1 and 2 checked and only 2
  // sticky, values become 1, 1, 0 and only signal 2 stays checked.
  for (int i = 1; i <= nbr_signals(); ++i) {
    values[i - 1] = signals_->checked(i) ? 1 : 0;
    if (!sticky_->checked(i)) signals_->checked(i, 0);
  }
}

void OFD_simulator_input::check(int* init, int* quit, int* values) {
  // A null values is accepted when there are no signals, since nothing is then written through it.
  if (init == nullptr || quit == nullptr || (values == nullptr && nbr_signals() > 0)) {
    std::cerr << "ERROR in OFD_simulator_input::check: null argument\n";
    return;
  }
  if (place_.window() == nullptr) {
    *quit = 1;
    return;
  }
  for (;;) {
    Fl_Widget* pressed = next_press();
    if (pressed == quit_) {
      *quit = 1;
    } else {
      *quit = 0;
      if (pressed == init_) {
        // Sticky marks are left as they are; only the signals are unchecked.
        signals_->check_none();
        *init = 1;
      } else {
        *init = 0;
        if (pressed == go_) take_values(values);
      }
    }
    zel::usleep(1000);
    if (pressed == quit_ || pressed == init_ || pressed == go_) return;
  }
}

void OFD_simulator_input::eval(int* quit, const int* values) {
  if (quit == nullptr || (values == nullptr && nbr_signals() > 0)) {
    std::cerr << "ERROR in OFD_simulator_input::eval: null argument\n";
    return;
  }
  if (place_.window() == nullptr) {
    *quit = 1;
    return;
  }
  // A press of INIT or GO read here is taken from the queue and has no other effect.
  if (next_press() == quit_) {
    *quit = 1;
  } else {
    *quit = 0;
    for (int i = 1; i <= nbr_signals(); ++i) signals_->checked(i, values[i - 1] != 0 ? 1 : 0);
  }
  zel::usleep(1000);
}

}  // namespace zel
