#include "forms/message_boxes.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "forms/display.h"

namespace zel {

namespace {

// Every dialogue passes the caller's text through "%s" so that a "%" in it is
// printed, not read as a conversion.
constexpr const char* kVerbatim = "%s";

const char* or_empty(const char* text) { return text != nullptr ? text : ""; }

// The answer of a numeric input: what was typed, or nothing when the user
// cancelled. Without a display the caller keeps its default.
bool ask_number(const char* prompt, const String& shown_default, String& answer) {
  if (!display_available()) {
    write_message_without_display(or_empty(prompt));
    return false;
  }
  const char* typed =
      fl_input(kVerbatim, shown_default.c_str(), literal_label(or_empty(prompt)).c_str());
  if (typed == nullptr) return false;
  answer = typed;
  return true;
}

}  // namespace

String literal_label(const String& text) {
  String shown;
  shown.reserve(text.size());
  for (char c : text) {
    shown += c;
    if (c == '@') shown += '@';
  }
  return shown;
}

void fl_show_Smessages(const String& text) {
  if (!display_available()) {
    write_message_without_display(text);
    return;
  }
  fl_message(kVerbatim, literal_label(text).c_str());
}

void fl_show_Salert(const String& text) {
  if (!display_available()) {
    write_message_without_display(text);
    return;
  }
  fl_alert(kVerbatim, literal_label(text).c_str());
}

int fl_show_Squestion(const String& text, int /*unused*/) {
  if (!display_available()) {
    write_message_without_display(text);
    return 0;
  }
  // Button 0 is "No", button 1 is "Yes"; closing the box also answers 0.
  return fl_choice(kVerbatim, fl_no, fl_yes, nullptr, literal_label(text).c_str()) == 1 ? 1 : 0;
}

String fl_show_Sinput(const String& prompt, const String& initial_value) {
  if (!display_available()) {
    write_message_without_display(prompt);
    return initial_value;
  }
  const char* typed = fl_input(kVerbatim, initial_value.c_str(), literal_label(prompt).c_str());
  return typed != nullptr ? String(typed) : String();
}

int fl_show_int(const char* prompt, int default_value) {
  String answer;
  if (!ask_number(prompt, std::to_string(default_value), answer)) return default_value;
  const char* start = answer.c_str();
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(start, &end, 10);
  if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) return default_value;
  return static_cast<int>(value);
}

double fl_show_double(const char* prompt, double default_value) {
  char shown[400];  // "%f" of the largest double needs 317 characters
  std::snprintf(shown, sizeof shown, "%f", default_value);
  String answer;
  if (!ask_number(prompt, shown, answer)) return default_value;
  const char* start = answer.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start) return default_value;
  return value;
}

double fl_show_double(const String& prompt, double default_value) {
  return fl_show_double(prompt.c_str(), default_value);
}

String credit_text() {
  // Assembled at run time, one character at a time, from its character codes.
  static constexpr unsigned char kCodes[] = {
      'z', 'e', 'l', 'm', 'o', 'r',  'a', ' ', 'a', 'u', 't', 'o', 'm', 'a', 't', 'o', 'n', ' ',
      't', 'o', 'o', 'l', 's', '\n', 'm', 'e', 's', 's', 'a', 'g', 'e', ' ', 'w', 'i', 'n', 'd',
      'o', 'w', 's', ' ', 'a', 'n',  'd', ' ', 'd', 'i', 'a', 'l', 'o', 'g', 'u', 'e', 's'};
  String text;
  for (unsigned char code : kCodes) text += static_cast<char>(code);
  return text;
}

void fl_show_ms() { fl_show_Smessages(credit_text()); }

}  // namespace zel
