// Text filters of Stringpp: a text made ready for a LaTeX or an RTF document,
// and the edit distance between two texts. Pure functions on byte strings;
// the RTF filter reads UTF-8 and writes escapes of the Windows-1252 code page.
// Depends on nothing but stringpp.
#pragma once

#include "util/lists.h"

namespace zel {

// Every "_" becomes "\_".
String latex_String_filter(const String& s);

// The accented letters, quotes, dashes and signs of French text become RTF
// escapes ("\'e9") or plain ASCII, replaced one kind after the other in a
// fixed order: the apostrophe first, so the apostrophes of the escapes made
// later stay as they are.
String rtf_String_filter(const String& s);

// Texts of this many bytes or more are refused by levenshtein.
constexpr int kLevenshteinMaxLength = 999;

// The edit distance (insertions, deletions and substitutions of single bytes,
// each costing 1) of s and t. When either holds 999 bytes or more: the line
// "chaines trop grandes!" on the error stream and -1.
int levenshtein(const String& s, const String& t);

}  // namespace zel
