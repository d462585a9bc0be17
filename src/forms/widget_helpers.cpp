/*
 * Passes String values to FLTK widgets and to its text drawing. The helpers taking an existing
 * widget first ask present, which reports a null pointer under the helper's name, and return
 * before touching it.
 */
#include "forms/widget_helpers.h"

#include <FL/Fl_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>
#include <FL/forms.H>

#include <cstring>
#include <iostream>

namespace zel {

namespace {

bool present(const void* widget, const char* function) {
  if (widget != nullptr) return true;
  std::cerr << "ERROR in " << function << ": null widget\n";
  return false;
}

}  // namespace

void fl_set_Sinput(Fl_Input* input, const String& text) {
  if (!present(input, "fl_set_Sinput")) return;
  // Passing the length spares FLTK from searching for a terminating zero.
  input->value(text.data(), static_cast<int>(text.size()));
}

void fl_set_object_Slabel(Fl_Widget* widget, const String& text, int n) {
  if (!present(widget, "fl_set_object_Slabel")) return;
  // The sign is tested before the cast, since a negative n would turn into a huge unsigned value.
  // With "abcde", n = 3 gives "abc", while -1 or 5 gives the whole text.
  if (n >= 0 && static_cast<String::size_type>(n) < text.size()) {
    // The shortened string dies with this statement, so the widget needs its own copy.
    widget->copy_label(text.substr(0, static_cast<String::size_type>(n)).c_str());
  } else {
    widget->copy_label(text.c_str());
  }
}

Fl_FormsText* fl_add_Stext(Fl_Boxtype box, int x, int y, int w, int h, const String& text) {
  Fl_FormsText* widget = new Fl_FormsText(box, x, y, w, h);
  widget->copy_label(text.c_str());
  widget->align(FL_ALIGN_LEFT);
  return widget;
}

void fl_add_browser_Sline(Fl_Browser* browser, const String& text) {
  if (!present(browser, "fl_add_browser_Sline")) return;
  browser->add(text.c_str());
}

bool fl_add_browser_Sline_if_new(Fl_Browser* browser, const String& text) {
  if (!present(browser, "fl_add_browser_Sline_if_new")) return false;
  for (int line = 1; line <= browser->size(); ++line) {
    const char* existing = browser->text(line);
    // A null line counts as empty, so an empty text is not appended beside it.
    if (text == (existing != nullptr ? existing : "")) return false;
  }
  browser->add(text.c_str());
  return true;
}

void fl_replace_browser_Sline(Fl_Browser* browser, int line, const String& text) {
  if (!present(browser, "fl_replace_browser_Sline")) return;
  // An empty browser has size 0 and therefore refuses any line number.
  if (line < 1 || line > browser->size()) {
    std::cerr << "ERROR in fl_replace_browser_Sline: line " << line << " out of range\n";
    return;
  }
  browser->text(line, text.c_str());
}

void fl_drw_String(Fl_Align alignment, int x, int y, int w, int h, Fl_Color colour, int size,
                   Fl_Font font, const String& text) {
  fl_font(font, size);
  fl_color(colour);
  fl_draw(text.c_str(), x, y, w, h, alignment, nullptr, 1);
}

}  // namespace zel
