#include "util/text_filters.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "util/stringpp.h"

namespace zel {

namespace {

struct rtf_replacement {
  const char* utf8;
  const char* rtf;
};

// In the order they are applied; every row works on the result of the row
// before it.
constexpr rtf_replacement kRtfReplacements[] = {
    {"'", "\\'91"},        {"\xE2\x80\x99", "\\'27"},  // right single quotation mark
    {"\xC2\xAB", "\\'ab"},                             // «
    {"\xC2\xBB", "\\'bb"},                             // »
    {"\xE2\x80\x93", "-"},                             // en dash
    {"\xC3\x89", "\\'c9"},                             // É
    {"\xC3\x88", "\\'c8"},                             // È
    {"\xC3\x8A", "\\'ca"},                             // Ê
    {"\xC3\x8B", "\\'cb"},                             // Ë
    {"\xC3\x87", "\\'c7"},                             // Ç
    {"\xC3\xA9", "\\'e9"},                             // é
    {"\xC3\xA8", "\\'e8"},                             // è
    {"\xC3\xAA", "\\'ea"},                             // ê
    {"\xC3\xAB", "\\'eb"},                             // ë
    {"\xC3\xA7", "\\'e7"},                             // ç
    {"\xC3\xA0", "\\'e0"},                             // à
    {"\xC3\xB6", "\\'f6"},                             // ö
    {"\xC3\xB4", "\\'f4"},                             // ô
    {"\xC3\xAE", "\\'ee"},                             // î
    {"\xC3\xAF", "\\'ef"},                             // ï
    {"\xC3\x97", "x"},                                 // multiplication sign
    {"#", "\\'23"},        {"$", "\\'24"},
};

}  // namespace

String latex_String_filter(const String& s) { return substitute_string(s, "_", "\\_"); }

String rtf_String_filter(const String& s) {
  String text = s;
  for (const rtf_replacement& row : kRtfReplacements) {
    if (text.find(row.utf8) != String::npos) text = substitute_string(text, row.utf8, row.rtf);
  }
  return text;
}

int levenshtein(const String& s, const String& t) {
  if (s.size() >= static_cast<std::size_t>(kLevenshteinMaxLength) ||
      t.size() >= static_cast<std::size_t>(kLevenshteinMaxLength)) {
    std::cerr << "chaines trop grandes!" << std::endl;
    return -1;
  }
  // Row i of the table D(i, j) only needs row i - 1: two rows of length(t) + 1.
  std::vector<int> previous(t.size() + 1);
  std::vector<int> current(t.size() + 1);
  for (std::size_t j = 0; j <= t.size(); ++j) previous[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= s.size(); ++i) {
    current[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= t.size(); ++j) {
      const int substitution = previous[j - 1] + (s[i - 1] == t[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
    }
    std::swap(previous, current);
  }
  return previous[t.size()];
}

}  // namespace zel
