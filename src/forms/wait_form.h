// The waiting window: a borderless strip of 600 by 60 pixels with a message,
// shown under the mouse pointer while a long piece of work runs. It stays on
// screen for as long as the object lives.
#pragma once

#include "util/lists.h"

class Fl_FormsText;
class Fl_Window;

namespace zel {

class OFD_wait_form {
 public:
  // Builds and shows the window with the message and lets FLTK draw it. Without
  // a display the message and a line break go to standard error instead.
  explicit OFD_wait_form(const String& message);
  // Hides and releases the window.
  ~OFD_wait_form();
  OFD_wait_form(const OFD_wait_form&) = delete;
  OFD_wait_form& operator=(const OFD_wait_form&) = delete;

  // The window and its text widget; null without a display.
  Fl_Window* form() const { return form_; }
  Fl_FormsText* text() const { return text_; }

 private:
  Fl_Window* form_ = nullptr;
  Fl_FormsText* text_ = nullptr;
};

}  // namespace zel
