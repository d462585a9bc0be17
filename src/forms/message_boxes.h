// The small modal dialogues of the library: message, alert, yes/no question,
// text, integer and real inputs, and the credit box. Each shows its texts
// literally (neither "%" nor "@" has a meaning) and returns when the user closes
// it. Without a display (display.h) each writes its text on standard error and
// returns as if closed at once: the question answers 0, the inputs their default.
#pragma once

#include "util/lists.h"

namespace zel {

// A message box with the text and a close button.
void fl_show_Smessages(const String& text);

// An alert box with the text.
void fl_show_Salert(const String& text);

// A question with the buttons No and Yes: 1 for Yes, 0 for No or a closed
// window. The integer is not used.
int fl_show_Squestion(const String& text, int unused = 0);

// A text input with a prompt, filled with initial_value: the text typed, or the
// empty text when the user cancels. Without a display: initial_value.
String fl_show_Sinput(const String& prompt, const String& initial_value);

// An integer input filled with the default: the answer read as a decimal
// integer, or the default when the user cancels or the answer is no number
// within the range of int.
int fl_show_int(const char* prompt, int default_value);

// A real input filled with the default written with six decimals: the answer
// read as a real number, or the default when the user cancels or the answer is
// no number.
double fl_show_double(const char* prompt, double default_value);
double fl_show_double(const String& prompt, double default_value);

// The credit box of the library.
void fl_show_ms();

// The credit text that fl_show_ms shows.
String credit_text();

// The text as a message box draws it unchanged: FLTK reads "@" in a label as
// the start of a symbol, so each "@" is doubled.
String literal_label(const String& text);

}  // namespace zel
