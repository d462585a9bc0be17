// Where a simulator panel's widgets live: a window of the panel's own, or a
// part of a window that the caller owns. The place undoes itself when it
// goes: an own window is hidden and deleted; in the caller's window, which
// lives on, the panel's widgets are taken out and deleted, and with them the
// buttons whose callbacks point to the panel.
#pragma once

#include <functional>
#include <vector>

class Fl_Widget;
class Fl_Window;

namespace zel {

class panel_place {
 public:
  panel_place() = default;
  panel_place(const panel_place&) = delete;
  panel_place& operator=(const panel_place&) = delete;
  ~panel_place();

  // Makes a window of the panel's own, w by h, with a flat background, in
  // which build adds the widgets (y counted from the top); not shown yet.
  void open_own(int w, int h, const std::function<void()>& build);
  // Adds the widgets that build makes to the caller's window.
  void join(Fl_Window* window, const std::function<void()>& build);

  // The window, own or the caller's; null before either call.
  Fl_Window* window() const { return window_; }

 private:
  Fl_Window* window_ = nullptr;
  bool own_ = false;
  std::vector<Fl_Widget*> widgets_;  // the widgets added to a caller's window
};

}  // namespace zel
