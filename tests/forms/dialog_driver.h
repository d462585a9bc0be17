// Test support for window tests: finding widgets by label or kind inside a
// window, and acting on a modal dialogue from inside its own event loop (FLTK's
// message boxes run their loop themselves, so the test acts from a timeout).
#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "forms/display.h"

namespace zel::testing {

// Window tests need a real display (scripts/check.sh runs them under Xvfb):
// without one they fail instead of passing on the standard-error fallback.
#define ZEL_REQUIRE_DISPLAY() \
  ASSERT_TRUE(::zel::display_available()) << "no X display: run the window tests under xvfb-run"

// The first widget under root (root included) of type W whose label is label,
// or, for a null label, the first widget of type W.
template <class W>
W* find_widget(Fl_Widget* root, const char* label = nullptr) {
  if (root == nullptr) return nullptr;
  if (W* widget = dynamic_cast<W*>(root)) {
    if (label == nullptr || (root->label() != nullptr && std::strcmp(root->label(), label) == 0)) {
      return widget;
    }
  }
  if (Fl_Group* group = root->as_group()) {
    for (int i = 0; i < group->children(); ++i) {
      if (W* found = find_widget<W>(group->child(i), label)) return found;
    }
  }
  return nullptr;
}

// The labels of every widget under root, in tree order.
inline void collect_labels(Fl_Widget* root, std::vector<std::string>& labels) {
  if (root->label() != nullptr) labels.emplace_back(root->label());
  if (Fl_Group* group = root->as_group()) {
    for (int i = 0; i < group->children(); ++i) collect_labels(group->child(i), labels);
  }
}

// The shown window that was shown last, or null.
inline Fl_Window* top_window() {
  for (Fl_Window* window = Fl::first_window(); window != nullptr;
       window = Fl::next_window(window)) {
    if (window->shown() && window->visible()) return window;
  }
  return nullptr;
}

// Runs action on the dialogue once a window is on screen. If none appears
// within a few seconds, or the action leaves the dialogue open, the test fails
// and every window is hidden so that the dialogue's loop ends.
class dialog_driver {
 public:
  explicit dialog_driver(std::function<void(Fl_Window*)> action) : action_(std::move(action)) {
    Fl::add_timeout(kPeriod, tick, this);
  }
  ~dialog_driver() { Fl::remove_timeout(tick, this); }
  dialog_driver(const dialog_driver&) = delete;
  dialog_driver& operator=(const dialog_driver&) = delete;

  bool acted() const { return acted_; }

 private:
  static constexpr double kPeriod = 0.02;
  static constexpr int kPatience = 500;  // ten seconds

  static void tick(void* self_pointer) {
    auto* self = static_cast<dialog_driver*>(self_pointer);
    ++self->ticks_;
    Fl_Window* window = top_window();
    if (!self->acted_ && window != nullptr) {
      self->acted_ = true;
      // Act on the window as a person would: once it has been drawn.
      window->redraw();
      Fl::flush();
      self->action_(window);
    }
    if (self->acted_ && top_window() == nullptr) return;  // done: the dialogue closed
    if (self->ticks_ > kPatience) {
      ADD_FAILURE() << (self->acted_ ? "the dialogue is still open" : "no dialogue appeared");
      while (Fl_Window* open = top_window()) open->hide();
      return;
    }
    Fl::repeat_timeout(kPeriod, tick, self_pointer);
  }

  std::function<void(Fl_Window*)> action_;
  bool acted_ = false;
  int ticks_ = 0;
};

}  // namespace zel::testing
