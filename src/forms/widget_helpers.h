// Thin helpers that hand the library's texts to FLTK widgets: input values,
// labels, forms text objects, browser lines and text drawing. A null widget or
// a line out of range is a misuse: one line on standard error, nothing changed.
#pragma once

#include <FL/Enumerations.H>

#include "util/lists.h"

class Fl_Browser;
class Fl_FormsText;
class Fl_Input;
class Fl_Widget;

namespace zel {

// Sets the value of the input.
void fl_set_Sinput(Fl_Input* input, const String& text);

// Copies the text as the widget's label, cut to its first n characters when
// 0 <= n < its length.
void fl_set_object_Slabel(Fl_Widget* widget, const String& text, int n);

// Creates, in the group being built, a forms text object with the box type and
// the text as its label, aligned left.
Fl_FormsText* fl_add_Stext(Fl_Boxtype box, int x, int y, int w, int h, const String& text);

// Appends the text as a new line of the browser.
void fl_add_browser_Sline(Fl_Browser* browser, const String& text);

// Appends the text unless a line holds exactly that text already; true when
// appended.
bool fl_add_browser_Sline_if_new(Fl_Browser* browser, const String& text);

// Replaces the text of line `line` (counted from 1) of the browser.
void fl_replace_browser_Sline(Fl_Browser* browser, int line, const String& text);

// Draws the text in the box (x, y, w, h) with the alignment, in the font face
// and size and the colour, FLTK symbols enabled. Only valid while drawing.
void fl_drw_String(Fl_Align alignment, int x, int y, int w, int h, Fl_Color colour, int size,
                   Fl_Font font, const String& text);

}  // namespace zel
