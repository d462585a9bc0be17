#include "forms/display.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <iostream>

namespace zel {

bool display_available() {
  static const bool available = [] {
    if (fl_display != nullptr) return true;  // FLTK was given a display already
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    // FLTK takes this connection instead of opening a second one.
    fl_open_display(display);
    return true;
  }();
  return available;
}

void write_message_without_display(const String& text) { std::cerr << text << '\n' << std::flush; }

}  // namespace zel
