// Locale-independent number text for the automaton file: integers in decimal,
// doubles exactly as a default-formatted std::ostream writes them in the
// classic locale ("%g" with six significant digits), always with a "." as
// decimal point. The writer formats straight into its output buffer (write_*
// into room it has made) and never goes through a stream's locale facets.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace zel {

// Room the write_* functions may need for one number.
constexpr std::size_t kMaxIntChars = 20;     // "-9223372036854775808"
constexpr std::size_t kMaxDoubleChars = 32;  // "-2.22507e-308", with margin

// Write v at out and return the end of what was written.
char* write_int(char* out, int v);
char* write_int(char* out, long long v);
// As `os << v` with default stream settings: 3 -> "3", 5.5 -> "5.5",
// 1e6 -> "1e+06", 1e-5 -> "1e-05".
char* write_double(char* out, double v);

// The text pieces around the numbers, written the same way.
inline char* put_text(char* out, const char* text, std::size_t length) {
  std::memcpy(out, text, length);
  return out + length;
}
template <std::size_t Length>
char* put_literal(char* out, const char (&text)[Length]) {
  return put_text(out, text, Length - 1);
}

// Appends v in decimal, with a leading '-' when negative.
void append_int(std::string& out, long long v);

// Appends v as write_double writes it.
void append_double(std::string& out, double v);

}  // namespace zel
