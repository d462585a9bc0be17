#include "forms/display.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <cstdlib>
#include <iostream>

#include "util/platform.h"

namespace zel {

namespace {

// A display server may refuse a connection now and then while it is still
// closing another one: a refused probe is tried again before giving up.
constexpr int kProbeAttempts = 3;
constexpr long kProbePauseMs = 20;

Display* probe_display() {
  for (int attempt = 1;; ++attempt) {
    if (Display* display = XOpenDisplay(nullptr)) return display;
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0' || attempt == kProbeAttempts) return nullptr;
    platform::sleep_ms(kProbePauseMs);
  }
}

}  // namespace

bool display_available() {
  static const bool available = [] {
    if (fl_display != nullptr) return true;  // FLTK has its display already
    Display* probe = probe_display();
    if (probe == nullptr) return false;
    // FLTK opens its own connection, with its own setup (locale for input
    // methods, X error handlers). The probe stays open until then: closing it
    // first can make the server refuse the very next connection.
    fl_open_display();
    XCloseDisplay(probe);
    return true;
  }();
  return available;
}

void write_message_without_display(const String& text) { std::cerr << text << '\n' << std::flush; }

}  // namespace zel
