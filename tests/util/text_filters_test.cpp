/*
 * Checks the text filters against literal expected strings, and the edit distance against both
 * hand-picked values and a second implementation kept here. That reference fills a whole table, so
 * it is easy to verify by eye, and seeded random strings are run through both. The last test pins
 * the length limit, including the error text on stderr. The tests share no state and can run in
 * any order.
 */
#include "util/text_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using zel::String;

TEST(text_filters, latex_escapes_every_underscore) {
  // In these literals "\\_" is two characters, a backslash and an underscore.
  EXPECT_EQ(zel::latex_String_filter("a_b_c"), "a\\_b\\_c");
  EXPECT_EQ(zel::latex_String_filter("__"), "\\_\\_");
  EXPECT_EQ(zel::latex_String_filter("plain"), "plain");
  EXPECT_EQ(zel::latex_String_filter(""), "");
}

TEST(text_filters, rtf_replaces_each_character_of_its_table) {
  struct Case {
    const char* utf8;
    const char* rtf;
  } cases[] = {
      {"'", "\\'91"},      {"\u2019", "\\'27"}, {"\u00ab", "\\'ab"}, {"\u00bb", "\\'bb"},
      {"\u2013", "-"},     {"\u00c9", "\\'c9"}, {"\u00c8", "\\'c8"}, {"\u00ca", "\\'ca"},
      {"\u00cb", "\\'cb"}, {"\u00c7", "\\'c7"}, {"\u00e9", "\\'e9"}, {"\u00e8", "\\'e8"},
      {"\u00ea", "\\'ea"}, {"\u00eb", "\\'eb"}, {"\u00e7", "\\'e7"}, {"\u00e0", "\\'e0"},
      {"\u00f6", "\\'f6"}, {"\u00f4", "\\'f4"}, {"\u00ee", "\\'ee"}, {"\u00ef", "\\'ef"},
      {"\u00d7", "x"},     {"#", "\\'23"},      {"$", "\\'24"},
  };
  for (const Case& c : cases) {
    // The character is doubled between plain brackets, so a filter that replaced just the first
    // occurrence, or touched its neighbours, would fail: "<éé>" must give "<\'e9\'e9>".
    EXPECT_EQ(zel::rtf_String_filter(String("<") + c.utf8 + c.utf8 + ">"),
              String("<") + c.rtf + c.rtf + ">")
        << c.utf8;
  }
}

TEST(text_filters, rtf_leaves_the_apostrophes_of_its_escapes_alone) {
  // Apostrophes replaced after the accents would also hit the one inside "\'e9" and corrupt that
  // escape.
  EXPECT_EQ(zel::rtf_String_filter("l'\u00e9t\u00e9"), "l\\'91\\'e9t\\'e9");
  // The right quote becomes an escape holding an apostrophe after the
  // apostrophes were replaced: it stays "\'27", not "\\'91" inside.
  EXPECT_EQ(zel::rtf_String_filter("l\u2019a'"), "l\\'27a\\'91");
  // Letters that are not in the table, and plain ASCII, pass unchanged.
  EXPECT_EQ(zel::rtf_String_filter("\u00e2 \u00fc abc {}\\"), "\u00e2 \u00fc abc {}\\");
}

// The full table of the classic dynamic programme, the reference.
int full_table_distance(const String& s, const String& t) {
  std::vector<std::vector<int>> d(s.size() + 1, std::vector<int>(t.size() + 1));
  // d[i][j] is the distance between the first i bytes of s and the first j bytes of t, so the
  // borders are i deletions or j insertions.
  for (std::size_t i = 0; i <= s.size(); ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= t.size(); ++j) d[0][j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= s.size(); ++i) {
    for (std::size_t j = 1; j <= t.size(); ++j) {
      // The candidates are a deletion, an insertion, and a substitution that is free when the
      // bytes match; "flaw" to "lawn" costs 2, dropping 'f' and adding 'n'.
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (s[i - 1] == t[j - 1] ? 0 : 1)});
    }
  }
  return d[s.size()][t.size()];
}

TEST(text_filters, levenshtein_known_distances) {
  struct Case {
    const char* s;
    const char* t;
    int distance;
  } cases[] = {
      {"kitten", "mitten", 1},  {"flaw", "lawn", 2}, {"", "abc", 3},
      {"abc", "", 3},           {"", "", 0},         {"same", "same", 0},
      {"kitten", "sitting", 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zel::levenshtein(c.s, c.t), c.distance) << c.s << "|" << c.t;
}

TEST(text_filters, levenshtein_matches_the_full_table_on_random_texts) {
  // The fixed seed makes each run test the same strings, so a failure can be reproduced.
  std::mt19937 pick(7);
  for (int round = 0; round < 300; ++round) {
    // Lengths run from 0 to 11, so empty strings occur too, and three letters make matching bytes
    // frequent.
    String s(pick() % 12, 'a');
    String t(pick() % 12, 'a');
    for (char& c : s) c = static_cast<char>('a' + pick() % 3);
    for (char& c : t) c = static_cast<char>('a' + pick() % 3);
    EXPECT_EQ(zel::levenshtein(s, t), full_table_distance(s, t)) << s << "|" << t;
  }
}

TEST(text_filters, levenshtein_refuses_texts_of_999_bytes_or_more) {
  const String longest(998, 'a');
  const String too_long(999, 'a');
  CaptureStderr();
  // No byte matches, so all 998 must be substituted: the largest accepted length also yields its
  // largest distance.
  EXPECT_EQ(zel::levenshtein(longest, String(998, 'b')), 998);
  EXPECT_EQ(zel::levenshtein(longest, ""), 998);
  EXPECT_EQ(GetCapturedStderr(), "");
  struct Case {
    const String& s;
    const String& t;
  } refused[] = {{too_long, ""}, {"", too_long}, {too_long, too_long}};
  // One oversized argument on either side is enough for refusal, and two still print the message
  // once.
  for (const Case& c : refused) {
    // Each GetCapturedStderr ends its capture, so a new one must start per case.
    CaptureStderr();
    EXPECT_EQ(zel::levenshtein(c.s, c.t), -1);
    EXPECT_EQ(GetCapturedStderr(), "chaines trop grandes!\n");
  }
}

}  // namespace
