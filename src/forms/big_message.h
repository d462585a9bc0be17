// The big message window: a modal window titled "Messages" that lists a long
// text line by line in a scrolling browser, with "Quit" and "save" buttons.
// Building the window (big_message_form) is kept apart from its modal loop so
// that tests can read its widgets and press its buttons; the file chooser of
// "save" can be replaced for the same reason.
#pragma once

#include <functional>

#include "util/lists.h"

class Fl_Button;
class Fl_Multi_Browser;
class Fl_Window;

namespace zel {

// Asks the user for the name of the file to save into: the chosen name, or the
// empty text when none was chosen.
using save_file_chooser = std::function<String(const String& title, const String& directory,
                                               const String& pattern, const String& default_name)>;

// FLTK's file chooser (fl_show_file_selector).
String toolkit_file_chooser(const String& title, const String& directory, const String& pattern,
                            const String& default_name);

// The lines the window lists for a text: cut at each line break, empty lines
// kept, no empty line after a final line break; the empty text is one empty line.
list_String split_message_lines(const String& text);

// Creates or truncates the file and writes the text into it byte for byte.
// False when the file cannot be created or written.
bool save_message_text(const String& file_name, const String& text);

class big_message_form {
 public:
  // Builds the window for the text, 6 * w + 10 by 570 pixels, without showing
  // it. The file chooser of "save" is FLTK's.
  big_message_form(const String& text, int w);
  ~big_message_form();
  big_message_form(const big_message_form&) = delete;
  big_message_form& operator=(const big_message_form&) = delete;

  Fl_Window* window() const { return window_; }
  Fl_Multi_Browser* browser() const { return browser_; }
  Fl_Button* quit_button() const { return quit_; }
  Fl_Button* save_button() const { return save_; }
  const String& text() const { return text_; }

  void set_file_chooser(save_file_chooser chooser) { chooser_ = std::move(chooser); }

  // One pass of the modal loop: lets FLTK handle pending events, then acts on
  // the widgets it queued ("save" saves, "Quit" or closing the window ends).
  // True once the loop is over: "Quit" pressed, the window closed through the
  // window manager, or the window no longer shown.
  bool poll();

  // Shows the window and polls until the loop is over, then hides it.
  void run();

 private:
  void save();

  String text_;
  save_file_chooser chooser_;
  Fl_Window* window_ = nullptr;
  Fl_Multi_Browser* browser_ = nullptr;
  Fl_Button* quit_ = nullptr;
  Fl_Button* save_ = nullptr;
  bool finished_ = false;
};

// Shows the text in the big message window for w characters a line and returns
// when the user presses "Quit" or closes the window. Without a display the text
// and a line break go to standard error instead.
void fl_show_Sbigmessages(const String& text, int w);

}  // namespace zel
