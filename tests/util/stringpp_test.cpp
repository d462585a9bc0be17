/*
 * Pins the text helpers to exact answers, mostly with tables whose rows hold an input and its
 * expected result, checked in a loop that prints the failing input. The number readers return a
 * value even for malformed text, while separate check functions decide whether the form is
 * acceptable, so both sides are tested. The tokenisers and record splitters return one piece and
 * leave the remainder in an argument; several tests feed that remainder back in until it is empty.
 * Bytes above 127 are written as escapes because these helpers work on bytes, with only the last
 * case helper reading UTF-8.
 */
#include "util/stringpp.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using zel::String;

// ------------------------------------------------------------------ numbers to text

TEST(stringpp, integers_to_text) {
  EXPECT_EQ(zel::unslong2S(0), "0");
  EXPECT_EQ(zel::unslong2S(1234567890ul), "1234567890");
  EXPECT_EQ(zel::unslong2S(ULONG_MAX), std::to_string(ULONG_MAX));
  EXPECT_EQ(zel::long2S(-15), "-15");
  EXPECT_EQ(zel::long2S(0), "0");
  // The magnitude of LONG_MIN does not fit in a long, so a conversion that simply negated its
  // argument would overflow. Taking the expected text from std::to_string keeps the check
  // independent of the width of long.
  EXPECT_EQ(zel::long2S(LONG_MIN), std::to_string(LONG_MIN));
  EXPECT_EQ(zel::long2S(LONG_MAX), std::to_string(LONG_MAX));
  EXPECT_EQ(zel::unslonglong2S(ULLONG_MAX), "18446744073709551615");
  EXPECT_EQ(zel::longlong2S(LLONG_MIN), "-9223372036854775808");
  EXPECT_EQ(zel::longlong2S(-7), "-7");
  EXPECT_EQ(zel::ctoS('x'), "x");
  // A zero byte gives a string of length one. The expected value is built with a count because a
  // plain literal would end at that byte and be empty.
  EXPECT_EQ(zel::ctoS('\0'), String(1, '\0'));
}

// The second argument is the number of fraction digits. Zero or a negative count leaves no digits
// but keeps the full stop, so 7.75 with -3 rounds to "8.". The values that are not finite come
// back as bare words, without a full stop.
TEST(stringpp, dtoS) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    int n;
    const char* text;
  } cases[] = {
      {3.14159, 2, "3.14"},
      {2.999, 2, "3.00"},  // the carry reaches the integer part
      {-0.06, 1, "-0.1"},
      {-0.01, 1, "-0.0"},  // the sign of x stays
      {0.05, 3, "0.050"},  // leading zeros of the fraction kept
      {1.0, 3, "1.000"},
      {2.6, 0, "3."},
      {2.4, 0, "2."},
      {2.5, 0, "2."},  // an exact half is dropped
      {7.75, -3, "8."},
      {0.0, 2, "0.00"},
      {3e9, 1, "3000000000.0"},  // beyond 32-bit integer parts
      {1e20, 2, "100000000000000000000.00"},
      {0.5, 20, "0.50000000000000000000"},  // more digits than a 64-bit integer holds
      {std::nan(""), 2, "nan"},
      {inf, 2, "inf"},
      {-inf, 2, "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(zel::dtoS(c.x, c.n), c.text) << c.x << " " << c.n;
}

TEST(stringpp, digits_in_other_bases) {
  // The digits are octal, written A to H for 0 to 7: 8 is 1*8 + 0, hence "BA", and 63 is 7*8 + 7,
  // hence "HH".
  EXPECT_EQ(zel::unslongbyS(0), "A");
  EXPECT_EQ(zel::unslongbyS(8), "BA");
  EXPECT_EQ(zel::unslongbyS(63), "HH");
  EXPECT_EQ(zel::bin8toS(5), "00000101");
  // The fixed-width forms pad with zeros on the left and drop the higher bits without complaint:
  // 0x1FF keeps its low eight bits, and 0xABC in two digits becomes "bc".
  EXPECT_EQ(zel::bin8toS(0x1FF), "11111111");
  EXPECT_EQ(zel::hex1toS(0xAB), "b");
  EXPECT_EQ(zel::hex2toS(0xABC), "bc");
  EXPECT_EQ(zel::hex4toS(0x1F), "001f");
  EXPECT_EQ(zel::hex8toS(0x123456789ul), "23456789");
  EXPECT_EQ(zel::hex8toS(static_cast<unsigned long>(-1)), "ffffffff");
}

TEST(stringpp, Stoa_copies_with_terminator) {
  // The explicit length keeps the zero byte and the "c" after it, which construction from the bare
  // literal would lose. The comparison must be memcmp over five bytes, since a string comparison
  // would stop at the third.
  String s("ab\0c", 4);
  char* a = zel::Stoa(s);
  EXPECT_EQ(std::memcmp(a, "ab\0c\0", 5), 0);
  // The copy belongs to the caller and is an array, so it is released with delete[], even for an
  // empty text.
  delete[] a;
  char* empty = zel::Stoa("");
  EXPECT_EQ(empty[0], '\0');
  delete[] empty;
}

// ---------------------------------------------------------------- numbers from text

TEST(stringpp, unchecked_decimal_reading) {
  // Each step computes value * 10 + (byte - 48) without looking at the byte. For "12a" that is 12
  // * 10 + (97 - 48) = 169, and for "+5" it is (43 - 48) * 10 + 5 = -45. Callers that need a real
  // number have to run checkint or checkuint first.
  struct Case {
    const char* s;
    long long value;
  } cases[] = {
      {"-42", -42},
      {"", 0},
      {"0", 0},
      {"-", 0},
      {"007", 7},
      {"12a", 169},  // the letter counts as the digit 49
      {"+5", -45},   // the plus sign counts as the digit -5
      {"2147483647", 2147483647},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zel::Stoi(c.s), c.value) << c.s;
    EXPECT_EQ(zel::Stol(c.s), c.value) << c.s;
    EXPECT_EQ(zel::Stoll(c.s), c.value) << c.s;
  }
  // Bytes 128 to 255 count as negative: 10 + (-23 - 48).
  EXPECT_EQ(zel::Stoi("1\xE9"), -61);
}

// Overflow wraps modulo the width of the result: 2147483648 is 2^31 and lands on INT_MIN,
// 4294967296 is 2^32 and lands on 0. The Stol rows expect a 64-bit long.
TEST(stringpp, decimal_reading_wraps_on_overflow) {
  EXPECT_EQ(zel::Stoi("2147483648"), INT_MIN);
  EXPECT_EQ(zel::Stoi("4294967296"), 0);
  EXPECT_EQ(zel::Stoi("-2147483648"), INT_MIN);
  EXPECT_EQ(zel::Stol("9223372036854775807"), LONG_MAX);
  EXPECT_EQ(zel::Stol("9223372036854775808"), LONG_MIN);
  EXPECT_EQ(zel::Stoll("-9223372036854775808"), LLONG_MIN);
  EXPECT_EQ(zel::Stol("3000000000"), 3000000000L);
  // A long run of digits neither traps nor hangs.
  EXPECT_EQ(zel::Stoi(String(100000, '0') + "12"), 12);
}

TEST(stringpp, Stod) {
  const double inf = std::numeric_limits<double>::infinity();
  // One row drives both the reader and its check. In the rows the check refuses, the reader gives
  // 0, which a valid "0" gives too, so only checkdouble tells them apart. A leading blank is
  // accepted but a trailing one is not, and superfluous leading zeros, as in "007", are refused.
  struct Case {
    const char* s;
    char sep;
    double value;
    bool accepted;
  } cases[] = {
      {"3.25", '.', 3.25, true},
      {"-2.5e3", '.', -2500, true},
      {"1e-2", '.', 0.01, true},
      {"1E+2", '.', 100, true},
      {"2.5e12", '.', 2.5e12, true},
      {" 7", '.', 7, true},
      {"0", '.', 0, true},
      {"0.5", '.', 0.5, true},
      {"0,5", ',', 0.5, true},
      {"-0.5", '.', -0.5, true},
      {"0,5", '.', 0, false},
      {"-0", '.', 0, false},  // a minus and a lone zero are not complete
      {"5.", '.', 0, false},
      {".5", '.', 0, false},
      {"+1", '.', 0, false},
      {"1e0", '.', 0, false},
      {"1e", '.', 0, false},
      {"1e+", '.', 0, false},
      {"007", '.', 0, false},
      {"7 ", '.', 0, false},
      {"1.2.3", '.', 0, false},
      {"", '.', 0, false},
      {"-", '.', 0, false},
      // Beyond the 32-bit range and the ninth fraction digit the value stays right.
      {"3000000000", '.', 3e9, true},
      {"123456789012345678901234", '.', 1.23456789012345678901234e23, true},
      {"0.1234567890123", '.', 0.1234567890123, true},
      {"0.33333333333333333333333333333333333333", '.', 1.0 / 3.0, true},
      {"1e99999999999999999999", '.', inf, true},
      {"-1e400", '.', -inf, true},
      {"1e-99999999999999999999", '.', 0, true},
  };
  for (const Case& c : cases) {
    // This comparison allows a few units in the last place, so a reader may differ from the
    // compiler's constant in its final bits; equal infinities also match.
    EXPECT_DOUBLE_EQ(zel::Stod(c.s, c.sep), c.value) << c.s;
    EXPECT_EQ(zel::checkdouble(c.s, c.sep), c.accepted) << c.s;
  }
}

TEST(stringpp, hexadecimal_and_binary_reading) {
  // The signed reading takes its width from the text: the top bit of the first digit is the sign.
  // "ff" is 255 - 256 = -1, while "0F" stays 15 because its first digit is 0. The unsigned column
  // is still an int, which is why "FFFFFFFF" appears there as -1.
  struct Case {
    const char* s;
    int unsigned_value;
    int signed_value;
  } hex[] = {
      {"", 0, 0},           {"1F", 31, 31},
      {"ff", 255, -1},      {"7F", 127, 127},
      {"80", 128, -128},    {"0F", 15, 15},
      {"1G", 16, 16},                                               // non-hex adds 0
      {"FFFFFFFF", -1, -1}, {"123456789", 0x23456789, 0x23456789},  // wraps
  };
  for (const Case& c : hex) {
    EXPECT_EQ(zel::Stouhex(c.s), c.unsigned_value) << c.s;
    EXPECT_EQ(zel::Stoshex(c.s), c.signed_value) << c.s;
  }
  EXPECT_EQ(zel::Stoubin("101"), 5);
  EXPECT_EQ(zel::Stoubin(""), 0);
  EXPECT_EQ(zel::Stoubin("12"), 4);  // the digit 2 is added like any other
  // The first binary digit is the sign bit, so "101" is 5 - 8 = -3, and a leading 0, as in "0101",
  // keeps the value positive. The run of 64 ones checks that the sign survives a text longer than
  // an int.
  EXPECT_EQ(zel::Stosbin("101"), -3);
  EXPECT_EQ(zel::Stosbin("0101"), 5);
  EXPECT_EQ(zel::Stosbin("1"), -1);
  EXPECT_EQ(zel::Stosbin(String(64, '1')), -1);
  // With the marker present, what follows it is read as hexadecimal and the text in front is
  // skipped; without it the whole text is read as decimal. Stohex takes its marker as a suffix
  // instead.
  EXPECT_EQ(zel::Stoloruhex("0x", "val 0x1F"), 31);
  EXPECT_EQ(zel::Stoloruhex("0x", "42"), 42);
  EXPECT_EQ(zel::Stohex("1Fh", "h"), 31);
  // Capturing starts just before the call that falls back to decimal, because that fallback writes
  // a notice to standard error and its exact text is part of the expectation.
  testing::internal::CaptureStderr();
  EXPECT_EQ(zel::Stohex("42", "h"), 42);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Decimal Conversion 42\n");
}

// ------------------------------------------------------------------------- tests

TEST(stringpp, character_and_form_tests) {
  // These are the characters that form a word for next_Stringtoken, which returns "a@b,c_d" in one
  // piece. Widening or narrowing the set would shift token boundaries there.
  for (char c : String("azAZ09_.,@")) EXPECT_TRUE(zel::est_lc(c)) << c;
  for (char c : String(" -+()/\t\xE9\x8C")) EXPECT_FALSE(zel::est_lc(c)) << c;

  struct Case {
    const char* s;
    bool uint, sint;
  } ints[] = {{"", false, false},  {"007", true, true},  {"-7", false, true},
              {"-", false, false}, {"+7", false, false}, {"1 ", false, false}};
  for (const Case& c : ints) {
    EXPECT_EQ(zel::checkuint(c.s), c.uint) << c.s;
    EXPECT_EQ(zel::checkint(c.s), c.sint) << c.s;
  }

  // An empty text passes checkhex and checkbin but fails checkuint and checkhexintel, so callers
  // of the first two that need at least one digit must test for emptiness themselves.
  EXPECT_TRUE(zel::checkhex(""));
  EXPECT_TRUE(zel::checkhex("09afAF"));
  EXPECT_FALSE(zel::checkhex("0x1"));
  EXPECT_TRUE(zel::checkhexintel("1Fh"));
  EXPECT_FALSE(zel::checkhexintel("h1"));
  EXPECT_FALSE(zel::checkhexintel("1FH"));
  EXPECT_FALSE(zel::checkhexintel(""));
  EXPECT_TRUE(zel::checkbin(""));
  EXPECT_TRUE(zel::checkbin("0110"));
  EXPECT_FALSE(zel::checkbin("012"));
  EXPECT_TRUE(zel::beginbynumber("3a"));
  EXPECT_FALSE(zel::beginbynumber("a3"));
  EXPECT_FALSE(zel::beginbynumber(""));

  // The bytes are listed as int because those above 127 do not fit a signed char, and int{'a'}
  // gives the list one element type. The values sit at the edges of the accepted ranges: 0xD6 is
  // in, 0xD7 and 0xD8 are out, 0xD9 is in.
  for (int b : {int{'a'}, int{'Z'}, 0xB5, 0xC0, 0xD6, 0xD9, 0xF6, 0xF9, 0xFD, 0xFF})
    EXPECT_TRUE(zel::check_ISO_8859_1_alphabetical_letter(static_cast<char>(b))) << b;
  for (int b : {int{'0'}, int{'_'}, 0xB4, 0xD7, 0xD8, 0xF7, 0xF8, 0xFE})
    EXPECT_FALSE(zel::check_ISO_8859_1_alphabetical_letter(static_cast<char>(b))) << b;

  // The two checks differ only in leading underscores, of which the second accepts several. Both
  // refuse a final underscore, which also rules out "_" alone.
  struct Name {
    const char* s;
    bool plain, underscore;
  } names[] = {{"a", true, true},    {"a_1", true, true},   {"a_", false, false},
               {"1a", false, false}, {"_a", false, true},   {"_", false, false},
               {"", false, false},   {"a-b", false, false}, {"__a1", false, true}};
  for (const Name& n : names) {
    EXPECT_EQ(zel::checkvarname(n.s), n.plain) << n.s;
    EXPECT_EQ(zel::checkvarname_with_pre_underscore(n.s), n.underscore) << n.s;
  }
}

TEST(stringpp, occurrences_and_search) {
  EXPECT_EQ(zel::char_occurences("", 'a'), 0);
  EXPECT_EQ(zel::char_occurences("abacab", 'a'), 3);
  EXPECT_TRUE(zel::contains("abc", "bc"));
  EXPECT_TRUE(zel::contains("abc", ""));
  EXPECT_FALSE(zel::contains("abc", "cb"));
  EXPECT_EQ(zel::find("abcbc", "bc"), 1);
  EXPECT_EQ(zel::find("abc", "x"), -1);
}

// -------------------------------------------------------------------- substrings

TEST(stringpp, substrings_by_position) {
  EXPECT_EQ(zel::my_before("abc", 2), "ab");
  EXPECT_EQ(zel::my_before("abc", 9), "abc");
  EXPECT_EQ(zel::my_before("abc", 0), "");
  EXPECT_EQ(zel::my_before("abc", -1), "");
  EXPECT_EQ(zel::my_after("abc", 1), "bc");
  EXPECT_EQ(zel::my_after("abc", 3), "");
  EXPECT_EQ(zel::my_after("abc", 9), "");
  EXPECT_EQ(zel::my_after("abc", -2), "abc");  // a negative position counts as 0
  // The end position is exclusive, so 2 to 4 yields two characters. A negative start is raised to
  // 0 without moving the end, hence "ab" for -1 to 2, and an end at or before the start gives an
  // empty text.
  EXPECT_EQ(zel::my_at("abcdef", 2, 4), "cd");
  EXPECT_EQ(zel::my_at("abc", 1, 9), "bc");
  EXPECT_EQ(zel::my_at("abc", 3, 9), "");
  EXPECT_EQ(zel::my_at("abc", 2, 2), "");
  EXPECT_EQ(zel::my_at("abc", 2, 1), "");
  EXPECT_EQ(zel::my_at("abc", -1, 2), "ab");
  // The first and last characters go, whatever they are. Texts of two characters or fewer must
  // give an empty result, where a plain length minus two would wrap around for the empty one.
  EXPECT_EQ(zel::bdelete("(a)"), "a");
  EXPECT_EQ(zel::bdelete("ab"), "");
  EXPECT_EQ(zel::bdelete(""), "");
}

// -------------------------------------------------------------------- tokenisers

TEST(stringpp, next_Stringtoken_cases) {
  // A minus joins the digits after it only when it starts the token: "-1-2" gives "-1" and leaves
  // "-2", and "ab-3" stops before the minus. Other bytes outside the word characters come back one
  // at a time, so ">=" takes two calls.
  struct Case {
    const char* s;
    char sep;
    const char* token;
    const char* rest;
  } cases[] = {
      {"  a and (b)", ' ', "a", " and (b)"},
      {"-3.5x", ' ', "-3.5", "x"},
      {"-x", ' ', "-", "x"},
      {"- 3", ' ', "-", " 3"},
      {"-1-2", ' ', "-1", "-2"},
      {"x.I1+2", ' ', "x.I1", "+2"},
      {"a@b,c_d", ' ', "a@b,c_d", ""},
      {"ab-3", ' ', "ab", "-3"},
      {">=b", ' ', ">", "=b"},
      {"\xE9t\xE9", ' ', "\xE9", "t\xE9"},  // a byte above 127 is a token by itself
      {"", ' ', "", ""},
      {"   ", ' ', " ", ""},  // only separators: one separator comes back
      {";;", ';', ";", ""},
      {"a,b", ',', "a", ",b"},  // a separator that is a word character ends the word
      {"-1,5", ',', "-1", ",5"},
      {"::a:b", ':', "a", ":b"},
  };
  for (const Case& c : cases) {
    // The preset text exposes a call that forgets to write the rest, which would otherwise pass in
    // the rows where the rest is empty.
    String rest = "unchanged";
    EXPECT_EQ(zel::next_Stringtoken(c.s, c.sep, rest), c.token) << c.s;
    EXPECT_EQ(rest, c.rest) << c.s;
  }
}

TEST(stringpp, next_Stringtoken_walks_a_text_in_place) {
  // The same string is input and output, so the function must not overwrite its input before it
  // has finished reading it. Each call shortens the string, which is what ends the loop.
  String rest = "  a and (b)";
  std::vector<String> tokens;
  while (!rest.empty()) tokens.push_back(zel::next_Stringtoken(rest, ' ', rest));
  EXPECT_EQ(tokens, (std::vector<String>{"a", "and", "(", "b", ")"}));
}

TEST(stringpp, next_Stringtoken_from_a_position) {
  const String text = " not(I0 >= -1.5)  ";
  String rest = text;
  std::size_t pos = 0;
  // The shortening string serves as the reference: both forms must yield the same token, and the
  // position must point at the same remainder. The two blanks at the end cover the case where only
  // separators are left, which yields a single blank and moves the position to the end.
  while (!rest.empty()) {
    String expected = zel::next_Stringtoken(rest, ' ', rest);
    EXPECT_EQ(zel::next_Stringtoken_from(text, ' ', pos), expected);
    EXPECT_EQ(text.substr(pos), rest);
  }
  EXPECT_EQ(pos, text.size());
  pos = text.size() + 5;  // past the end: the empty token
  EXPECT_EQ(zel::next_Stringtoken_from(text, ' ', pos), "");
  EXPECT_EQ(pos, text.size());
}

TEST(stringpp, records) {
  // The first pair of columns cuts at the first separator, the second at the last. Without a
  // separator the whole text is the record and the rest is empty, so "ab" and "ab\n" cannot be
  // told apart by their results.
  struct Case {
    const char* s;
    const char* first_record;
    const char* first_rest;
    const char* last_record;
    const char* last_rest;
  } cases[] = {
      {"ab\ncd", "ab", "cd", "ab", "cd"},
      {"ab\n", "ab", "", "ab", ""},
      {"\n\nx", "", "\nx", "\n", "x"},
      {"abc", "abc", "", "abc", ""},
      {"", "", "", "", ""},
      {"a\nb\nc", "a", "b\nc", "a\nb", "c"},
  };
  for (const Case& c : cases) {
    String rest = "unchanged";
    EXPECT_EQ(zel::next_record(c.s, '\n', rest), c.first_record) << c.s;
    EXPECT_EQ(rest, c.first_rest) << c.s;
    rest = "unchanged";
    EXPECT_EQ(zel::last_record(c.s, '\n', rest), c.last_record) << c.s;
    EXPECT_EQ(rest, c.last_rest) << c.s;
  }
  // Splitting into lines keeps the empty lines inside and adds none at the end.
  String rest = "a\n\nb\n";
  std::vector<String> lines;
  while (!rest.empty()) lines.push_back(zel::next_record(rest, '\n', rest));
  EXPECT_EQ(lines, (std::vector<String>{"a", "", "b"}));
  // The reader splits program references into path and file name.
  String file;
  EXPECT_EQ(zel::last_record("/file", '/', file), "");
  EXPECT_EQ(file, "file");
  file = "x";
  EXPECT_EQ(zel::last_record("lib/sub/", '/', file), "lib/sub");
  EXPECT_EQ(file, "");
}

TEST(stringpp, next_record_with_a_set_of_separators) {
  String rest;
  // The found separator is an output. When the text runs out without one it becomes a blank, as
  // the last call shows.
  char found = 'x';
  EXPECT_EQ(zel::next_record("a;b,c", ",;", rest, found), "a");
  EXPECT_EQ(rest, "b,c");
  EXPECT_EQ(found, ';');
  EXPECT_EQ(zel::next_record(rest, ",;", rest, found), "b");
  EXPECT_EQ(rest, "c");
  EXPECT_EQ(found, ',');
  EXPECT_EQ(zel::next_record(rest, ",;", rest, found), "c");
  EXPECT_EQ(rest, "");
  EXPECT_EQ(found, ' ');
}

TEST(stringpp, find_token) {
  // Word boundaries here differ from those of next_Stringtoken, which returns "x.I1" whole. An
  // occurrence inside a longer word is skipped and the search goes on: in "aI1 I1" the match at 1
  // is rejected and 4 is returned.
  struct Case {
    const char* s;
    const char* token;
    int at;
  } cases[] = {
      {"a+I1", "I1", 2},
      {"I10", "I1", -1},
      {"I1", "I1", 0},
      {"x.I1", "I1", 2},  // the full stop separates words here
      {"not I1 and I1", "I1", 4},
      {"aI1 I1", "I1", 4},
      {"\xE9I1", "I1", -1},  // an accented small letter belongs to the word
      {"\x8CI1", "I1", -1},
      {"\xFFI1", "I1", 1},
      {"a+b", "a+b", -1},  // a token holding a non-word byte is never found
      {"", "a", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zel::find_token(c.s, c.token), c.at) << c.s << " / " << c.token;
    EXPECT_EQ(zel::contains_token(c.s, c.token), c.at >= 0) << c.s << " / " << c.token;
  }
}

// ----------------------------------------------------------------- substitutions

TEST(stringpp, substitute_token) {
  // Only complete words are replaced, and "." "," and "@" belong to a word. So "x.I1" stays as it
  // is although contains_token finds I1 in it; a loop that substituted for as long as
  // contains_token held would not end on such a text.
  struct Case {
    const char* s;
    const char* token;
    const char* replacement;
    const char* result;
  } cases[] = {
      {"I1 and not I10", "I1", "X", "X and not I10"},
      {"x.I1 or I1", "I1", "X", "x.I1 or X"},
      {"tick and a", "tick", "1", "1 and a"},
      {"ticks and a_tick", "tick", "1", "ticks and a_tick"},
      {"(tick)", "tick", "1", "(1)"},
      {"tick tick", "tick", "1", "1 1"},
      {"ticktick", "tick", "1", "ticktick"},  // one word, though it holds the token twice
      {"I1I1 I1", "I1", "X", "I1I1 X"},
      {"@a a,a", "a", "b", "@a a,a"},
      {"a", "a", "", ""},
      {"a b", "", "x", "a b"},  // an empty token changes nothing
      {"", "a", "b", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zel::substitute_token(c.s, c.token, c.replacement), c.result) << c.s;
}

TEST(stringpp, substitute_string_and_char) {
  // Matches are taken from left to right without overlap: in "aaa" the first two letters become
  // "b" and the remaining one is too short to match, giving "ba".
  struct Case {
    const char* s;
    const char* pattern;
    const char* replacement;
    const char* result;
  } cases[] = {
      {"aaaa", "aa", "b", "bb"}, {"aaa", "aa", "b", "ba"}, {"a.b.c", ".", "::", "a::b::c"},
      {"ab", "a", "aa", "aab"},  // the replacement is not scanned again
      {"abc", "", "x", "abc"},   // an empty pattern changes nothing
      {"", "a", "x", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zel::substitute_string(c.s, c.pattern, c.replacement), c.result) << c.s;

  // The replacement contains the character being replaced, so a pass that scanned its own output
  // would not finish.
  EXPECT_EQ(zel::substitute_char("\"a\"", '"', "\\\""), "\\\"a\\\"");
  EXPECT_EQ(zel::substitute_char("a-b-c", '-', ""), "abc");
  EXPECT_EQ(zel::substitute_char("a-b-c", '-', '+'), "a+b+c");
}

TEST(stringpp, blanks) {
  EXPECT_EQ(zel::cancel_begin_end_spaces("  a b  "), "a b");
  EXPECT_EQ(zel::cancel_begin_end_spaces("   "), "");
  EXPECT_EQ(zel::cancel_begin_end_spaces(""), "");
  EXPECT_EQ(zel::cancel_begin_end_spaces("\ta\t"), "\ta\t");  // only the blank counts
  // The outer blanks are trimmed before the inner ones are replaced; otherwise the result would
  // begin and end with underscores.
  EXPECT_EQ(zel::clever_substitute_space("  a b c ", '_'), "a_b_c");
}

// -------------------------------------------------------------------------- case

TEST(stringpp, case_changes) {
  EXPECT_EQ(zel::downcase("AbZ-\xC9"), "abz-\xC9");
  // The accented byte is dropped, whereas downcase leaves such a byte in place, so the result can
  // be shorter than the input.
  EXPECT_EQ(zel::upcase("az-\xE9!"), "AZ-!");
  // Accented letters become plain capitals, and 0x8C expands to two letters, while 0xFF and 0xFC
  // vanish. The length can therefore change either way.
  EXPECT_EQ(zel::upcase_accent("\xE9t\xE8 \xEA\xE0\xE2\xF4\xE7 \x8C\xFF\xFC"), "ETE EAAOC OE");
  // This variant reads two-byte UTF-8 sequences: C3 A9 becomes E, C5 93 becomes OE, and C3 B7,
  // which is no letter, disappears.
  EXPECT_EQ(zel::upcase_accent2("\xC3\xA9t\xC3\xA9 \xC5\x93uf \xC3\xBF\xC3\xB7"), "ETE OEUF Y");
  // Other sequences go whole, stray bytes alone.
  EXPECT_EQ(zel::upcase_accent2("a\xE6\x97\xA5\xF0\x9F\x98\x80"
                                "b\xA9\xC3"),
            "AB");
}

}  // namespace
