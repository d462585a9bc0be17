// Free functions on narrow byte strings: numbers to and from text, character
// and form tests, substrings by position, tokenisers and substitutions. Every
// function is pure and reports no error: text of the wrong form gives a neutral
// result (0, 0.0, false, -1 or a best-effort token). Depends on nothing but lists.h.
#pragma once

#include <cstddef>

#include "util/lists.h"

namespace zel {

// ---------------------------------------------------------------- to text

// A new[] copy of s with a terminating zero byte; the caller releases it with delete[].
char* Stoa(const String& s);

String unslong2S(unsigned long u);
String long2S(long l);
String unslonglong2S(unsigned long long u);
String longlong2S(long long l);
String ctoS(char c);

// Fixed-point text of x with n decimals, the magnitude rounded to the nearest
// (an exact half is dropped): "3.14", "-0.1"; n <= 0 gives the rounded integer
// and a full stop ("3."). NaN and infinities give "nan", "inf" and "-inf".
String dtoS(double x, int n);

// u in base 8 written with the letters A (0) to H (7), most significant first.
String unslongbyS(unsigned long u);
// The low 8 bits of a as '0'/'1' characters, most significant first.
String bin8toS(unsigned long a);
// The low 1, 2, 4 or 8 hexadecimal digits of a, lower case, most significant first.
String hex1toS(unsigned long a);
String hex2toS(unsigned long a);
String hex4toS(unsigned long a);
String hex8toS(unsigned long a);

// ---------------------------------------------------------------- from text

// Decimal text to integer without any check: a leading '-' negates, every other
// character adds (c - '0'). They wrap modulo 2^32 (int) or 2^64 (long, long
// long) on overflow. Validate first with checkuint / checkint when it matters.
int Stoi(const String& s);
long Stol(const String& s);
long long Stoll(const String& s);

// Decimal text with separator sep and an optional exponent ("-2.5e3"); any text
// that is not of that exact form gives 0.0 (see checkdouble).
double Stod(const String& s, char sep);

// Hexadecimal text: every character shifts the value by 4 bits and adds its hex
// digit value (0 for a non-hex character). Wraps modulo 2^32.
int Stouhex(const String& s);
// Stouhex read as a two's-complement number of 4 * length(s) bits.
int Stoshex(const String& s);
// Base 2: value := value * 2 + (c - '0'). Wraps modulo 2^32.
int Stoubin(const String& s);
// Two's-complement base-2 text, the first character being the sign bit.
long long Stosbin(const String& s);
// Stouhex of s from the first occurrence of marker on, else Stol(s).
long Stoloruhex(const String& marker, const String& s);
// Stouhex of the text before the first occurrence of suffix; without the suffix,
// Stol(s), with the line "Decimal Conversion <value>" on standard error.
long Stohex(const String& s, const String& suffix);

// ---------------------------------------------------------------- tests

namespace stringpp_detail {
struct word_bytes {
  bool word[256];
  constexpr word_bytes() : word() {
    for (int c = 0; c < 256; ++c)
      word[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '_' || c == '.' || c == ',' || c == '@';
  }
};
inline constexpr word_bytes kWordBytes{};
}  // namespace stringpp_detail

// A word character: A-Z, a-z, 0-9, '_', '.', ',' or '@'. Inline, as the
// tokenisers below and the expression scanner ask it of every byte.
inline bool est_lc(char c) {
  return stringpp_detail::kWordBytes.word[static_cast<unsigned char>(c)];
}
bool checkuint(const String& s);
bool checkint(const String& s);
// True when Stod(s, sep) would read s as a complete number.
bool checkdouble(const String& s, char sep);
bool checkhex(const String& s);
bool checkhexintel(const String& s);
bool checkbin(const String& s);
bool beginbynumber(const String& s);
bool check_ISO_8859_1_alphabetical_letter(char c);
bool checkvarname(const String& s);
bool checkvarname_with_pre_underscore(const String& s);

int char_occurences(const String& s, char c);
bool contains(const String& s, const String& t);
// Position of the first occurrence of t in s, or -1.
int find(const String& s, const String& t);

// ---------------------------------------------------------------- substrings

// The first n characters (all of s when n >= length, empty when n <= 0).
String my_before(const String& s, int n);
// From position p to the end (empty when p >= length; a negative p counts as 0).
String my_after(const String& s, int p);
// Positions from up to but excluding to, cut at the end of s.
String my_at(const String& s, int from, int to);
// s without its first and last characters (empty for fewer than three).
String bdelete(const String& s);

// ---------------------------------------------------------------- tokenisers
// The "rest" out-parameters may be the same object as the text read, so that
// `tok = next_Stringtoken(rest, ' ', rest)` walks through a text.

// The next token of s after skipping sep characters: a run of word characters,
// a '-' followed by digits and full stops, or any other single character.
String next_Stringtoken(const String& s, char sep, String& rest);
// The same token read from position pos of s, pos moving past it: walking a
// long text this way costs no copy of its rest at every token.
String next_Stringtoken_from(const String& s, char sep, std::size_t& pos);
// The end of that token when it starts at position p of text (p < size,
// text[p] not sep): scanners that keep their own position cut the same tokens.
inline std::size_t Stringtoken_end(const char* text, std::size_t size, std::size_t p, char sep) {
  std::size_t end = p + 1;
  if (text[p] == '-') {
    while (end < size && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.') &&
           text[end] != sep)
      ++end;
  } else if (est_lc(text[p])) {
    while (end < size && est_lc(text[end]) && text[end] != sep) ++end;
  }
  return end;
}
// The text before the first c; rest receives what follows it.
String next_record(const String& s, char c, String& rest);
// The same with a zero-terminated set of separators; found receives the
// separator met, or a blank when none was.
String next_record(const String& s, const char* chars, String& rest, char& found);
// The text before the last c; rest receives what follows it.
String last_record(const String& s, char c, String& rest);
// s with every byte that cannot belong to a word (letters, digits, '_' and
// the accented small letters of ISO 8859-1 and 0x8C can) read as a blank, and
// a blank on each side: a search for " word " in it finds whole words only.
String frame_words(const String& s);
// Position of the first whole-word occurrence of token in s, or -1.
int find_token(const String& s, const String& token);
bool contains_token(const String& s, const String& token);

// ---------------------------------------------------------------- substitutions

// s with every whole-word occurrence of token (not touching a word character,
// as est_lc decides) replaced. An empty token leaves s unchanged.
String substitute_token(const String& s, const String& token, const String& replacement);
// Every occurrence of pattern, left to right without overlaps. An empty pattern
// leaves s unchanged.
String substitute_string(const String& s, const String& pattern, const String& replacement);
String substitute_char(const String& s, char c, const String& replacement);
String substitute_char(const String& s, char c, char d);
// Without leading and trailing blanks (' ' only).
String cancel_begin_end_spaces(const String& s);
// cancel_begin_end_spaces, then every remaining blank becomes c.
String clever_substitute_space(const String& s, char c);

// ---------------------------------------------------------------- case

String downcase(const String& s);
// ASCII upper case; bytes 128 to 255 are dropped.
String upcase(const String& s);
// upcase for ISO 8859-1 text: é è ê à â ô ç become E E E A A O C, the byte 0x8C
// (Windows-1252 OE ligature) becomes "OE", other bytes 128 to 255 are dropped.
String upcase_accent(const String& s);
// upcase for UTF-8 text: accented small Latin letters become unaccented
// capitals, other non-ASCII sequences are dropped.
String upcase_accent2(const String& s);

}  // namespace zel
