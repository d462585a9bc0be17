/*
 * Converts text to numbers and back, tests the shape of a text, and cuts, searches, rewrites and
 * recases strings, one call at a time with no state kept between calls. The integer readers take
 * whatever they are given without complaint, so a caller that must tell a bad text from a number
 * runs the matching test first; the decimal reader and its test share one state machine and agree
 * by construction. Cutting functions return a piece and hand back where to go on, as a position or
 * as the remaining text, so that calls can be chained until nothing is left. Character classes are
 * tested on single bytes, except in upcase_accent2, which reads UTF-8.
 */
#include "util/stringpp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace zel {

namespace {

// Plain range tests do not depend on the locale and accept a negative char, which the <cctype>
// functions do not.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_letter(char c) { return is_upper(c) || is_lower(c); }
bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Where char is signed, the codes from 128 up would be negative and fail comparisons such as b >=
// 0xC0; this brings them back to 128 to 255.
unsigned char byte(char c) { return static_cast<unsigned char>(c); }
// Characters take part in arithmetic as signed bytes (128 to 255 are negative)
// whatever the signedness of char on the platform.
int code(char c) { return static_cast<signed char>(c); }

// A character that is no hexadecimal digit counts as 0 but still takes a place in the number:
// Stouhex reads "1g2" as 0x102.
unsigned hex_digit_value(char c) {
  if (is_digit(c)) return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return 0;
}

// The unchecked decimal reading shared by Stoi, Stol and Stoll. Unsigned
// arithmetic makes the wrap on overflow well defined; the caller narrows.
template <typename Unsigned>
Unsigned unchecked_decimal(const String& s) {
  // Empty text reads as 0; the lines below need a first character.
  if (s.empty()) return 0;
  // The sign only starts the value at 0; the negation waits until the digits are in. "-12" goes 0,
  // 1, 12 and then 0 - 12 modulo the width, which the caller's narrowing turns into -12.
  bool negative = s[0] == '-';
  // A non-digit contributes its code minus the code of '0', possibly negative:
  // converting that int to Unsigned keeps the modular arithmetic exact.
  Unsigned value = negative ? 0 : static_cast<Unsigned>(code(s[0]) - '0');
  // No character stops the reading: "1a" gives 1 * 10 + (97 - 48) = 59.
  for (std::size_t i = 1; i < s.size(); ++i)
    value = value * 10u + static_cast<Unsigned>(code(s[i]) - '0');
  return negative ? static_cast<Unsigned>(0u - value) : value;
}

// The digits come out least significant first, so they are stored and then read back in reverse.
template <typename Unsigned>
String unsigned_to_decimal(Unsigned u) {
  // The largest 64-bit value has 20 digits, so 24 places suffice; a wider Unsigned would need
  // more.
  char digits[24];
  int n = 0;
  // The body runs once even for 0, which therefore gives "0" and not an empty text.
  do {
    digits[n++] = static_cast<char>('0' + u % 10u);
    u /= 10u;
  } while (u != 0);
  String text;
  text.reserve(n);
  while (n > 0) text += digits[--n];
  return text;
}

// The low `count` hexadecimal digits of a, most significant first.
String low_hex_digits(unsigned long a, int count) {
  // Filled from the right, so the width is fixed: high digits beyond count are dropped (0x1234
  // with count 2 gives "34") and a short value keeps its leading zeros.
  static const char kDigits[] = "0123456789abcdef";
  String text(count, '0');
  for (int i = count - 1; i >= 0; --i) {
    text[i] = kDigits[a & 0xfu];
    a >>= 4;
  }
  return text;
}

// ------------------------------------------------------------ decimal reader

// Fraction digits beyond this many cannot change a double: they are checked
// but no longer accumulated, which keeps F and Q exact in long double.
constexpr int kMaxFractionDigits = 19;
// Any exponent above this gives infinity or zero for every mantissa that the
// reader can build, so the exponent saturates there instead of overflowing.
constexpr long kMaxExponent = 20000;

// A rejected text leaves value at 0.0, which is what Stod then returns.
struct decimal_reading {
  bool accepted = false;
  double value = 0.0;
};

// The state machine of Stod and checkdouble.
decimal_reading read_decimal(const String& s, char sep) {
  // Each state says what has just been read. "-3.5e2" goes through kMinus, kInteger, kSep,
  // kFraction, kE and kExp. kReject is final: once there, no later character leads out.
  enum State {
    kStart = 1,
    kLeadingZero,
    kMinus,
    kReject,
    kInteger,
    kSep,
    kFraction,
    kE,
    kESign,
    kExp
  };
  State state = kStart;
  // Tells whether the text may end at the character just read. It starts false, so an empty text
  // is rejected.
  bool accept = false;
  long double integer = 0, fraction = 0, denominator = 1;
  int fraction_digits = 0;
  int sign = 1, exponent_sign = 1;
  long exponent = 0;
  for (char c : s) {
    // Cleared for each character: a branch that may end the text has to set it again, and a branch
    // that forgets to simply refuses such an ending.
    accept = false;
    switch (state) {
      case kStart:
        // Leading blanks are skipped by staying in kStart, which is why this branch is empty.
        // Blanks anywhere else lead to kReject, and a text of blanks alone is never accepted.
        if (c == ' ') {
        } else if (c == '-') {
          state = kMinus;
          sign = -1;
        } else if (c == '0') {
          state = kLeadingZero;
          integer = 0;
          accept = true;
        } else if (c >= '1' && c <= '9') {
          state = kInteger;
          integer = c - '0';
          accept = true;
        } else {
          state = kReject;
        }
        break;
      case kLeadingZero:
        // After a leading zero only the separator may follow: "0.5" goes on, while "05" and "0e3"
        // are rejected.
        state = c == sep ? kSep : kReject;
        break;
      case kMinus:
        if (c == '0') {
          state = kLeadingZero;  // "-0" alone is not accepted
          integer = 0;
        } else if (c >= '1' && c <= '9') {
          state = kInteger;
          integer = c - '0';
          accept = true;
        } else {
          state = kReject;
        }
        break;
      case kInteger:
        if (c == sep) {
          // accept stays false here, so "3." is refused until a fraction digit follows.
          state = kSep;
        } else if (is_digit(c)) {
          integer = integer * 10 + (c - '0');
          accept = true;
        } else if (c == 'e' || c == 'E') {
          state = kE;
        } else {
          state = kReject;
        }
        break;
      case kSep:
        if (is_digit(c)) {
          state = kFraction;
          fraction = c - '0';
          denominator = 10;
          fraction_digits = 1;
          accept = true;
        } else {
          state = kReject;
        }
        break;
      case kFraction:
        if (is_digit(c)) {
          // fraction and denominator must grow together or stop together, since only their
          // quotient counts.
          if (fraction_digits < kMaxFractionDigits) {
            fraction = fraction * 10 + (c - '0');
            denominator *= 10;
            ++fraction_digits;
          }
          accept = true;
        } else if (c == 'e' || c == 'E') {
          state = kE;
        } else {
          state = kReject;
        }
        break;
      case kE:
        // An exponent has to start with 1 to 9, with or without a sign, so "1e0" and "1e05" are
        // rejected.
        if (c >= '1' && c <= '9') {
          state = kExp;
          exponent = c - '0';
          accept = true;
        } else if (c == '-' || c == '+') {
          state = kESign;
          exponent_sign = c == '-' ? -1 : 1;
        } else {
          state = kReject;
        }
        break;
      case kESign:
        if (c >= '1' && c <= '9') {
          state = kExp;
          exponent = c - '0';
          accept = true;
        } else {
          state = kReject;
        }
        break;
      case kExp:
        if (is_digit(c)) {
          // With the exponent held at 20000 or less, the product stays near 200000 at most and
          // cannot overflow a long, however many digits follow.
          exponent = std::min(exponent * 10 + (c - '0'), kMaxExponent);
          accept = true;
        } else {
          state = kReject;
        }
        break;
      case kReject:
        break;
    }
  }
  decimal_reading reading;
  if (!accept) return reading;
  reading.accepted = true;
  // For "12.25" this is 25 / 100 + 12. The sign comes last, so that it covers the fraction too.
  long double value = (fraction / denominator + integer) * sign;
  // Zero and infinity no longer change when scaled, so the loop ends there instead of running
  // through up to 20000 steps.
  for (long i = 0; i < exponent && value != 0 && std::isfinite(value); ++i) {
    if (exponent_sign > 0)
      value *= 10;
    else
      value /= 10;
  }
  reading.value = static_cast<double>(value);
  return reading;
}

}  // namespace

// ======================================================================== to text

char* Stoa(const String& s) {
  // The caller owns the array and must release it with delete[]. The extra place holds the
  // terminating null.
  char* array = new char[s.size() + 1];
  std::memcpy(array, s.c_str(), s.size() + 1);
  return array;
}

String unslong2S(unsigned long u) { return unsigned_to_decimal(u); }

String long2S(long l) {
  // The magnitude is taken in unsigned arithmetic so that the most negative
  // value has one too.
  if (l < 0) return "-" + unsigned_to_decimal(0ul - static_cast<unsigned long>(l));
  return unsigned_to_decimal(static_cast<unsigned long>(l));
}

String unslonglong2S(unsigned long long u) { return unsigned_to_decimal(u); }

// As in long2S, negating in unsigned arithmetic gives the most negative value its magnitude, which
// a signed negation could not hold.
String longlong2S(long long l) {
  if (l < 0) return "-" + unsigned_to_decimal(0ull - static_cast<unsigned long long>(l));
  return unsigned_to_decimal(static_cast<unsigned long long>(l));
}

String ctoS(char c) { return String(1, c); }

// Fixed notation with n digits after the point. For 3.14159 and n = 2, the fraction with its
// leading 1 scales to 114.159 and rounds to 114; without the 1 that is "14", giving "3.14". With n
// = 0 the point is still written: "3.".
String dtoS(double x, int n) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  // The sign is taken before rounding, so -0.001 with two digits gives "-0.00", while a negative
  // zero gets no sign because it is not below 0.
  String sign = x < 0 ? "-" : "";
  x = std::fabs(x);
  double integer = std::trunc(x);
  double fraction = x - integer;
  // The fraction is rounded as an integer of n digits behind a leading 1 (which
  // keeps its leading zeros). Beyond 18 digits that integer would not fit in 64
  // bits; a double has no such digits anyway, so they are written as zeros.
  int digits = n > 18 ? 18 : n;
  unsigned long long scale = 1;
  for (int i = 0; i < digits; ++i) scale *= 10;
  double scaled = (fraction + 1) * static_cast<double>(scale);
  unsigned long long rounded = static_cast<unsigned long long>(scaled);
  // An exact half is rounded down: 0.125 with two digits scales to 112.5 and stays 112, giving
  // "0.12".
  if (scaled - static_cast<double>(rounded) > 0.5) ++rounded;
  // The fraction rounded up to a whole unit. 2.999 with two digits scales to about 199.9 and
  // rounds to 200, so one goes to the integer part and 100 remains, giving "3.00".
  if (rounded >= 2 * scale) {
    integer += 1;
    rounded -= scale;
  }
  String integer_text;
  // The bound is 2^64: converting a double that large or larger to unsigned long long would be
  // undefined.
  if (integer < 18446744073709551616.0) {
    integer_text = unslonglong2S(static_cast<unsigned long long>(integer));
  } else {
    char buffer[400];  // an integral double has at most 309 digits
    std::snprintf(buffer, sizeof buffer, "%.0f", integer);
    integer_text = buffer;
  }
  String fraction_text = unslonglong2S(rounded).substr(1);
  if (n > digits) fraction_text.append(n - digits, '0');
  return sign + integer_text + "." + fraction_text;
}

// Octal digits written as the letters A to H, most significant first: 0 gives "A", 8 gives "BA"
// and 10 gives "BC".
String unslongbyS(unsigned long u) {
  String text;
  do {
    text.insert(text.begin(), static_cast<char>('A' + u % 8u));
    u /= 8u;
  } while (u != 0);
  return text;
}

// Only the low eight bits are kept: 5 gives "00000101" and 256 gives "00000000".
String bin8toS(unsigned long a) {
  String text(8, '0');
  for (int i = 7; i >= 0; --i) {
    if (a & 1u) text[i] = '1';
    a >>= 1;
  }
  return text;
}

String hex1toS(unsigned long a) { return low_hex_digits(a, 1); }
String hex2toS(unsigned long a) { return low_hex_digits(a, 2); }
String hex4toS(unsigned long a) { return low_hex_digits(a, 4); }
String hex8toS(unsigned long a) { return low_hex_digits(a, 8); }

// ====================================================================== from text

int Stoi(const String& s) { return static_cast<int>(unchecked_decimal<unsigned int>(s)); }
long Stol(const String& s) { return static_cast<long>(unchecked_decimal<unsigned long>(s)); }
long long Stoll(const String& s) {
  return static_cast<long long>(unchecked_decimal<unsigned long long>(s));
}

// A rejected text gives 0.0, the same as "0"; checkdouble with the same separator tells them
// apart.
double Stod(const String& s, char sep) { return read_decimal(s, sep).value; }

// Each step shifts the older digits up, so only the last eight count, and "ffffffff" comes back as
// -1. A leading "0x" does no harm, as both characters read as 0.
int Stouhex(const String& s) {
  unsigned value = 0;
  for (char c : s) value = (value << 4) + hex_digit_value(c);
  return static_cast<int>(value);
}

// Reads the text as two's complement of its own width, four bits per digit: "ff" is 255 - 256 =
// -1, while "0ff" is 255. With eight digits the conversion to int already gives the sign.
int Stoshex(const String& s) {
  unsigned value = static_cast<unsigned>(Stouhex(s));
  // Subtracting 2^(4 * length) only matters modulo 2^32, that is for up to 7 digits.
  if (!s.empty() && code(s[0]) >= '8' && s.size() < 8) value -= 1u << (4 * s.size());
  return static_cast<int>(value);
}

int Stoubin(const String& s) {
  unsigned value = 0;
  for (char c : s) value = value * 2u + static_cast<unsigned>(code(c) - '0');
  return static_cast<int>(value);
}

// Two's complement as wide as the text: "101" is 5 - 8 = -3 and "0101" is 5. At 64 digits the
// final conversion gives the sign, and a shift by 64 would be undefined, hence the length test.
long long Stosbin(const String& s) {
  unsigned long long value = 0;
  for (char c : s) value = value * 2u + static_cast<unsigned long long>(code(c) - '0');
  if (!s.empty() && s[0] == '1' && s.size() < 64) value -= 1ull << s.size();
  return static_cast<long long>(value);
}

// The marker is passed on with the digits after it, so its characters must read as 0, as those of
// "0x" do: "0x1F" gives 31. Whatever stands before the marker is ignored, and a text without it is
// read as decimal.
long Stoloruhex(const String& marker, const String& s) {
  std::size_t at = s.find(marker);
  if (at == String::npos) return Stol(s);
  return Stouhex(s.substr(at));
}

// What precedes the first occurrence of suffix is read as hexadecimal: "1Fh" with "h" gives 31.
// Without the suffix the text is read as decimal, and that value is also reported on standard
// error.
long Stohex(const String& s, const String& suffix) {
  std::size_t at = s.find(suffix);
  if (at != String::npos) return Stouhex(s.substr(0, at));
  long value = Stol(s);
  std::cerr << "Decimal Conversion " << value << std::endl;
  return value;
}

// ========================================================================== tests

bool checkuint(const String& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!is_digit(c)) return false;
  return true;
}

// Checks the form only, not the range: a long run of digits passes and then wraps in Stoi. A lone
// "-" fails because checkuint refuses an empty text.
bool checkint(const String& s) {
  if (s.empty()) return false;
  if (s[0] == '-') return checkuint(s.substr(1));
  return checkuint(s);
}

bool checkdouble(const String& s, char sep) { return read_decimal(s, sep).accepted; }

// An empty text passes here and in checkbin, unlike in checkuint; a caller that needs at least one
// digit must test for that itself.
bool checkhex(const String& s) {
  for (char c : s)
    if (!is_hex_digit(c)) return false;
  return true;
}

bool checkhexintel(const String& s) {
  if (s.empty() || s.back() != 'h') return false;
  return checkhex(s.substr(0, s.size() - 1));
}

bool checkbin(const String& s) {
  for (char c : s)
    if (c != '0' && c != '1') return false;
  return true;
}

bool beginbynumber(const String& s) { return !s.empty() && is_digit(s[0]); }

// Meant for one-byte codes: the letter is judged by a single byte, so the bytes of a UTF-8
// sequence would each be judged alone.
bool check_ISO_8859_1_alphabetical_letter(char c) {
  unsigned char b = byte(c);
  return is_letter(c) || b == 0xB5 || (b >= 0xC0 && b <= 0xD6) || (b >= 0xD9 && b <= 0xF6) ||
         (b >= 0xF9 && b <= 0xFD) || b == 0xFF;
}

// An underscore may stand only inside the name: "a_1" passes, "_a" and "a_" fail.
bool checkvarname(const String& s) {
  if (s.empty() || !is_letter(s[0])) return false;
  for (char c : s)
    if (!is_letter(c) && !is_digit(c) && c != '_') return false;
  return is_letter(s.back()) || is_digit(s.back());
}

bool checkvarname_with_pre_underscore(const String& s) {
  if (s.empty()) return false;
  // The underscore is swapped for a letter, so the rest is judged as the inside of a name: "_1x"
  // is checked as "a1x" and passes. The size test refuses a lone "_", which would otherwise be
  // checked as "a".
  if (s[0] == '_') return s.size() > 1 && checkvarname("a" + s.substr(1));
  return checkvarname(s);
}

int char_occurences(const String& s, char c) {
  int count = 0;
  for (char x : s)
    if (x == c) ++count;
  return count;
}

bool contains(const String& s, const String& t) { return s.find(t) != String::npos; }

// Gives the first occurrence, or -1 when there is none; an empty t is found at 0.
int find(const String& s, const String& t) {
  std::size_t at = s.find(t);
  return at == String::npos ? -1 : static_cast<int>(at);
}

// ===================================================================== substrings

String my_before(const String& s, int n) {
  // Without this test a negative n would convert to a huge length and return the whole text.
  if (n <= 0) return String();
  return s.substr(0, static_cast<std::size_t>(n));
}

String my_after(const String& s, int p) {
  if (p < 0) p = 0;
  // substr throws when its start lies past the end, so such a start is answered here with an empty
  // text.
  if (static_cast<std::size_t>(p) >= s.size()) return String();
  return s.substr(static_cast<std::size_t>(p));
}

// to is exclusive: "abcdef" from 1 to 3 gives "bc". A negative from is raised to 0 before the
// length is computed, so it does not lengthen the piece.
String my_at(const String& s, int from, int to) {
  if (from < 0) from = 0;
  if (from >= to || static_cast<std::size_t>(from) >= s.size()) return String();
  return s.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

String bdelete(const String& s) {
  // Below three characters nothing remains between the first and the last, and for fewer than two
  // the unsigned size() - 2 would wrap.
  if (s.size() < 3) return String();
  return s.substr(1, s.size() - 2);
}

// ===================================================================== tokenisers

String next_Stringtoken_from(const String& s, char sep, std::size_t& pos) {
  // Two different answers mark the end: an empty token when pos is already at the end, and one
  // separator when only separators were left. A loop over the tokens has to stop on both, as
  // is_end_of_text does in the expression checker.
  if (pos >= s.size()) {
    pos = s.size();
    return String();
  }
  std::size_t p = pos;
  while (p < s.size() && s[p] == sep) ++p;
  if (p == s.size()) {
    pos = p;
    return String(1, sep);
  }
  const std::size_t end = Stringtoken_end(s.data(), s.size(), p, sep);
  pos = end;
  return s.substr(p, end - p);
}

// Each call copies the remaining text; next_Stringtoken_from only moves a position, which costs
// less on a long text.
String next_Stringtoken(const String& s, char sep, String& rest) {
  std::size_t pos = 0;
  String token = next_Stringtoken_from(s, sep, pos);
  rest = s.substr(pos);  // after the token is taken, so s may be rest itself
  return token;
}

namespace {

// The record before the separator at position at (the whole text when there
// is none); rest receives what follows the separator. s may be rest itself.
String split_record_at(const String& s, std::size_t at, String& rest) {
  if (at == String::npos) {
    // Copied before rest is cleared, since clearing it would empty s when the two are the same
    // object.
    String record = s;
    rest.clear();
    return record;
  }
  String record = s.substr(0, at);
  rest = s.substr(at + 1);
  return record;
}

}  // namespace

String next_record(const String& s, char c, String& rest) {
  return split_record_at(s, s.find(c), rest);
}

// found tells which of chars ended the record, and is a blank when none did; if a blank is itself
// among chars, found alone cannot tell the two cases apart. Null chars means no separator.
String next_record(const String& s, const char* chars, String& rest, char& found) {
  const std::size_t at = chars == nullptr ? String::npos : s.find_first_of(chars);
  // Read before the split, which overwrites s when s is rest itself.
  found = at == String::npos ? ' ' : s[at];
  return split_record_at(s, at, rest);
}

// Cuts at the last separator, yet still returns what stands before it: "a,b,c" gives "a,b" and
// leaves "c" in rest.
String last_record(const String& s, char c, String& rest) {
  return split_record_at(s, s.rfind(c), rest);
}

// Non-word bytes become blanks and one blank is added at each end, so every word has a blank on
// both sides: "x+y1" becomes " x y1 ". The accented codes kept as word characters are the ones
// upcase_accent translates.
String frame_words(const String& s) {
  String framed;
  framed.reserve(s.size() + 2);
  framed += ' ';
  for (char c : s) {
    unsigned char b = byte(c);
    bool word = is_letter(c) || is_digit(c) || c == '_' || b == 0x8C || b == 0xE0 || b == 0xE2 ||
                b == 0xE7 || b == 0xE8 || b == 0xE9 || b == 0xEA || b == 0xF4;
    framed += word ? c : ' ';
  }
  framed += ' ';
  return framed;
}

int find_token(const String& s, const String& token) {
  // The added front blank shifts the framed text by one, and the match starts on the blank before
  // the word, so the two cancel out: in "x+y1" the word "y1" is found at 2, its index in s. The
  // token itself is not framed, so one holding an operator is never found.
  std::size_t at = frame_words(s).find(' ' + token + ' ');
  return at == String::npos ? -1 : static_cast<int>(at);
}

bool contains_token(const String& s, const String& token) { return find_token(s, token) >= 0; }

// ================================================================== substitutions

String substitute_token(const String& s, const String& token, const String& replacement) {
  if (token.empty()) return s;  // every position would match and the scan would not advance
  String result;
  std::size_t from = 0;  // the start of "rest" inside s
  for (;;) {
    std::size_t at = s.find(token, from);
    if (at == String::npos) break;
    // The neighbour before is read in the whole text, also when it ends a
    // previous occurrence: "ticktick" holds no word "tick".
    bool free_before = at == 0 || !est_lc(s[at - 1]);
    std::size_t next = at + token.size();
    bool free_after = next == s.size() || !est_lc(s[next]);
    result.append(s, from, at - from);
    result += free_before && free_after ? replacement : token;
    // The search goes on in s behind the match, never in the result, so a replacement that
    // contains the token is not replaced again.
    from = next;
  }
  result.append(s, from, String::npos);
  return result;
}

String substitute_string(const String& s, const String& pattern, const String& replacement) {
  // An empty pattern would match at the same position forever.
  if (pattern.empty()) return s;
  String result;
  std::size_t from = 0;
  // Matches are taken from left to right without overlap: replacing "aa" by "b" in "aaa" gives
  // "ba".
  for (std::size_t at; (at = s.find(pattern, from)) != String::npos; from = at + pattern.size()) {
    result.append(s, from, at - from);
    result += replacement;
  }
  result.append(s, from, String::npos);
  return result;
}

String substitute_char(const String& s, char c, const String& replacement) {
  String result;
  result.reserve(s.size());
  for (char x : s) {
    if (x == c)
      result += replacement;
    else
      result += x;
  }
  return result;
}

String substitute_char(const String& s, char c, char d) {
  String result = s;
  for (char& x : result)
    if (x == c) x = d;
  return result;
}

// Only blanks are trimmed; tabs and line ends stay. Once a first non-blank is found, a last one
// exists too.
String cancel_begin_end_spaces(const String& s) {
  std::size_t first = s.find_first_not_of(' ');
  if (first == String::npos) return String();
  std::size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

// Trimming comes first so that the outer blanks do not turn into c. Inner blanks are replaced one
// by one: "  a  b " with '_' gives "a__b".
String clever_substitute_space(const String& s, char c) {
  return substitute_char(cancel_begin_end_spaces(s), ' ', c);
}

// ========================================================================== case

String downcase(const String& s) {
  String result = s;
  // Bytes outside A to Z, accented letters included, are left as they are.
  for (char& c : result)
    if (is_upper(c)) c = static_cast<char>(c - 'A' + 'a');
  return result;
}

String upcase(const String& s) {
  String result;
  result.reserve(s.size());
  for (char c : s) {
    // Non-ASCII bytes are dropped rather than kept, so the result can be shorter than s.
    if (byte(c) >= 128) continue;
    result += is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return result;
}

String upcase_accent(const String& s) {
  String result;
  result.reserve(s.size());
  for (char c : s) {
    switch (byte(c)) {
      case 0xE9:  // é
      case 0xE8:  // è
      case 0xEA:  // ê
        result += 'E';
        break;
      case 0xE0:  // à
      case 0xE2:  // â
        result += 'A';
        break;
      case 0xF4:  // ô
        result += 'O';
        break;
      case 0xE7:  // ç
        result += 'C';
        break;
      case 0x8C:  // Œ in Windows-1252
        result += "OE";
        break;
      default:
        // Codes from 128 up that have no case above are dropped.
        if (byte(c) < 128) result += is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  return result;
}

// The UTF-8 counterpart of upcase_accent. U+00E9 is the bytes C3 A9, and A9 - A0 = 9 picks "E" in
// the table. Characters without a replacement are dropped, accented capitals among them, since
// their second byte is below A0.
String upcase_accent2(const String& s) {
  // Unaccented capitals of the small letters U+00E0 to U+00FF (0 where there is none).
  static const char* const kLatin1Small[32] = {
      "A", "A", "A", "A", "A", "A", "AE", "C",     "E", "E", "E", "E", "I", "I", "I",     "I",
      "D", "N", "O", "O", "O", "O", "O",  nullptr, "O", "U", "U", "U", "U", "Y", nullptr, "Y"};
  String result;
  result.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char lead = byte(s[i]);
    if (lead < 0x80) {
      result += is_lower(s[i]) ? static_cast<char>(s[i] - 'a' + 'A') : s[i];
      ++i;
      continue;
    }
    // A whole multi-byte sequence is taken (or dropped) at once; a stray
    // continuation byte or a bad lead byte is dropped alone.
    std::size_t length = lead >= 0xF0 && lead <= 0xF7   ? 4
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xC0 && lead <= 0xDF ? 2
                                                        : 1;
    // Starting at i + 1 guarantees progress on every turn. The scan stops at the first byte that
    // is no continuation, so a sequence cut short does not swallow the ordinary letter after it.
    std::size_t end = i + 1;
    while (end < i + length && end < s.size() && (byte(s[end]) & 0xC0) == 0x80) ++end;
    // Only two-byte sequences have replacements; longer ones and stray bytes add nothing to the
    // result.
    if (end - i == 2) {
      unsigned char second = byte(s[i + 1]);
      if (lead == 0xC3 && second >= 0xA0 && kLatin1Small[second - 0xA0] != nullptr)
        result += kLatin1Small[second - 0xA0];
      else if (lead == 0xC5 && second == 0x93)  // œ
        result += "OE";
    }
    i = end;
  }
  return result;
}

}  // namespace zel
