// Locale-independent number text for the automaton file: integers in decimal,
// doubles exactly as a default-formatted std::ostream writes them in the
// classic locale ("%g" with six significant digits), always with a "." as
// decimal point. Appends to a text buffer so the writer never goes through a
// stream's locale facets.
#pragma once

#include <string>

namespace zel {

// Appends v in decimal, with a leading '-' when negative.
void append_int(std::string& out, long long v);

// Appends v as `os << v` does with default stream settings and the classic
// locale: 3 -> "3", 5.5 -> "5.5", 1e6 -> "1e+06", 1e-5 -> "1e-05".
void append_double(std::string& out, double v);

}  // namespace zel
