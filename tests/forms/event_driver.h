// Test support: a person's clicks and keys, sent through FLTK's own event
// handling (Fl::handle) so that widgets react as they do on screen: a button
// runs its callback on release, an input takes the text typed.
#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <string>

namespace zel::testing {

// Presses and releases the left mouse button over the middle of the widget.
inline void click(Fl_Widget* widget) {
  Fl_Window* window = widget->window();
  const int x = widget->x() + widget->w() / 2;
  const int y = widget->y() + widget->h() / 2;
  Fl::e_x = x;
  Fl::e_y = y;
  Fl::e_x_root = window->x_root() + x;
  Fl::e_y_root = window->y_root() + y;
  Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
  Fl::e_clicks = 0;
  Fl::e_is_click = 1;
  Fl::e_state = FL_BUTTON1;
  Fl::handle(FL_PUSH, window);
  Fl::e_state = 0;
  Fl::handle(FL_RELEASE, window);
}

// Clicks into the input, selects what it holds and types the text over it.
inline void type_into(Fl_Input* input, const std::string& text) {
  click(input);
  input->position(input->size(), 0);
  for (char c : text) {
    char typed[2] = {c, '\0'};
    Fl::e_keysym = static_cast<unsigned char>(c);
    Fl::e_text = typed;
    Fl::e_length = 1;
    Fl::e_state = 0;
    Fl::handle(FL_KEYBOARD, input->window());
  }
  Fl::e_text = const_cast<char*>("");
  Fl::e_length = 0;
}

}  // namespace zel::testing

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zel::testing {

// Acts on a window while its own loop runs: once a window is on screen, runs
// the steps in order on the ticks of an FLTK timeout. A step answers whether it
// is done; one that answers false (it waits for the window's loop to act on
// what the step before did) is tried again on the next tick. Ticks can come
// in bursts (FLTK makes up for a late timeout), so a step that depends on the
// one before must check that the loop has acted. If no window appears or the
// steps are stuck, the test fails and every window is hidden so that the loop
// ends.
class scripted_session {
 public:
  explicit scripted_session(std::vector<std::function<bool()>> steps) : steps_(std::move(steps)) {
    Fl::add_timeout(kPeriod, tick, this);
  }
  ~scripted_session() { Fl::remove_timeout(tick, this); }
  scripted_session(const scripted_session&) = delete;
  scripted_session& operator=(const scripted_session&) = delete;

  bool finished() const { return next_ == steps_.size(); }

 private:
  static constexpr double kPeriod = 0.02;
  static constexpr int kPatience = 500;  // ten seconds

  static void tick(void* self_pointer) {
    auto* self = static_cast<scripted_session*>(self_pointer);
    ++self->ticks_;
    if (self->ticks_ > kPatience) {
      ADD_FAILURE() << "session stuck after " << self->next_ << " of " << self->steps_.size()
                    << " steps";
      while (Fl_Window* open = Fl::first_window()) open->hide();
      return;
    }
    if (!self->finished() && (self->next_ > 0 || Fl::first_window() != nullptr)) {
      if (self->steps_[self->next_]()) ++self->next_;
    }
    if (self->finished() && Fl::first_window() == nullptr) return;
    Fl::repeat_timeout(kPeriod, tick, self_pointer);
  }

  std::vector<std::function<bool()>> steps_;
  std::size_t next_ = 0;
  int ticks_ = 0;
};

}  // namespace zel::testing
