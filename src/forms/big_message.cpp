#include "forms/big_message.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Multi_Browser.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>

#include <iostream>

#include "forms/display.h"
#include "util/block_writer.h"
#include "util/g_time.h"

namespace zel {

namespace {

constexpr int kHeight = 570;
constexpr int kBrowserHeight = 500;
// X windows are at most 32767 pixels wide: 6 * 5459 + 10 still fits.
constexpr int kMinWidth = 1;
constexpr int kMaxWidth = 5459;
constexpr int kFallbackWidth = 80;
constexpr char kNoFormatPrefix = '\x01';

int usable_width(int w) {
  if (w >= kMinWidth && w <= kMaxWidth) return w;
  std::cerr << "ERROR in fl_show_Sbigmessages: width " << w << " out of range, " << kFallbackWidth
            << " used\n";
  return kFallbackWidth;
}

}  // namespace

String toolkit_file_chooser(const String& title, const String& directory, const String& pattern,
                            const String& default_name) {
  const char* chosen = fl_show_file_selector(title.c_str(), directory.c_str(), pattern.c_str(),
                                             default_name.c_str());
  return chosen != nullptr ? String(chosen) : String();
}

list_String split_message_lines(const String& text) {
  list_String lines;
  String::size_type start = 0;
  do {
    const String::size_type end = text.find('\n', start);
    if (end == String::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  } while (start < text.size());
  return lines;
}

bool save_message_text(const String& file_name, const String& text) {
  // Created or emptied in place, where the user chose.
  return write_whole_file(file_name, text, nullptr, write_options());
}

big_message_form::big_message_form(const String& text, int w)
    : text_(text), chooser_(toolkit_file_chooser) {
  w = usable_width(w);
  Fl_Group* const enclosing = Fl_Group::current();
  window_ = new Fl_Window(6 * w + 10, kHeight, "Messages");
  window_->set_modal();
  // Closing through the window manager (or Escape) queues the window itself,
  // which the loop reads as "Quit" instead of leaving it hidden.
  window_->callback(Fl_Widget::default_callback);
  browser_ = new Fl_Multi_Browser(5, 10, 6 * w, kBrowserHeight);
  // Lines are listed as they stand, a leading "@" included: the formatting
  // prefix moves to a control character that message texts do not hold (0,
  // which should switch formatting off, makes FLTK 1.3 read past empty lines).
  browser_->format_char(kNoFormatPrefix);
  quit_ = new Fl_Button(250, 530, 50, 30, "Quit");
  save_ = new Fl_Button(80, 530, 50, 30, "save");
  window_->end();
  Fl_Group::current(enclosing);
  for (const String& line : split_message_lines(text_)) browser_->add(line.c_str());
}

// FLTK drops a deleted widget from its queue itself.
big_message_form::~big_message_form() { delete window_; }

bool big_message_form::poll() {
  Fl::check();
  for (Fl_Widget* queued = Fl::readqueue(); queued != nullptr; queued = Fl::readqueue()) {
    if (queued == save_) {
      save();
    } else if (queued == quit_ || queued == window_) {
      finished_ = true;
    }
  }
  if (!window_->shown()) finished_ = true;
  return finished_;
}

void big_message_form::run() {
  window_->show();
  while (!poll()) zel::usleep(1000);
  window_->hide();
  Fl::check();
}

void big_message_form::save() {
  if (!chooser_) return;
  const String file_name = chooser_("save message", "", "*.txt", "");
  if (file_name.empty()) return;
  if (!save_message_text(file_name, text_)) {
    // The window stays open so that the user can pick another name.
    std::cerr << "ERROR in fl_show_Sbigmessages: cannot write " << file_name << '\n';
  }
}

void fl_show_Sbigmessages(const String& text, int w) {
  if (!display_available()) {
    write_message_without_display(text);
    return;
  }
  big_message_form form(text, w);
  form.run();
}

}  // namespace zel
