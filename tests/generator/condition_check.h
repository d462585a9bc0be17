// A tiny reader and evaluator of the generated conditions ("1", "I0",
// "not I1 and I0", ...), so tests can check that the conditions of a state
// exclude each other and cover every valuation without the BDD engine.
#pragma once

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zel::testing_conditions {

struct literal {
  std::string name;
  bool positive;
};

// A conjunction of literals over distinct names; "1" is the empty conjunction.
using cube = std::vector<literal>;

// The literals of text, or nothing when text is not "1" nor literals joined
// by " and ", or names a variable twice.
inline std::optional<cube> read_condition(const std::string& text) {
  if (text == "1") return cube{};
  cube literals;
  std::set<std::string> seen;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(" and ", start);
    std::string word = text.substr(start, end == std::string::npos ? end : end - start);
    bool positive = true;
    if (word.compare(0, 4, "not ") == 0) {
      positive = false;
      word.erase(0, 4);
    }
    if (word.empty() || word.find(' ') != std::string::npos) return std::nullopt;
    if (!seen.insert(word).second) return std::nullopt;
    literals.push_back({word, positive});
    if (end == std::string::npos) break;
    start = end + 5;
  }
  return literals;
}

// Over every valuation of names: how many conditions hold, for the valuations
// where that number is not exactly one; empty when the conditions exclude each
// other and cover everything. For a few names only (2^n valuations); a
// valuation is a bit set, and a cube holds when its fixed bits match.
inline std::vector<int> bad_valuation_counts(const std::vector<cube>& conditions,
                                             const std::vector<std::string>& names) {
  std::map<std::string, int> bit;
  for (std::size_t i = 0; i < names.size(); ++i) bit[names[i]] = static_cast<int>(i);
  std::vector<std::pair<unsigned long, unsigned long>> fixed;  // mask, value
  for (const cube& c : conditions) {
    unsigned long mask = 0, value = 0;
    for (const literal& l : c) {
      const unsigned long b = 1ul << bit.at(l.name);
      mask |= b;
      if (l.positive) value |= b;
    }
    fixed.emplace_back(mask, value);
  }
  std::vector<int> bad;
  const unsigned long valuations = 1ul << names.size();
  for (unsigned long bits = 0; bits < valuations; ++bits) {
    int count = 0;
    for (const auto& [mask, value] : fixed) count += (bits & mask) == value ? 1 : 0;
    if (count != 1) bad.push_back(count);
  }
  return bad;
}

// The same property for any number of names: two cubes exclude each other
// when one variable appears in both with opposite signs, and pairwise
// exclusive cubes cover everything exactly when their shares of the
// valuations (2^-length each) add up to 1.
inline bool exclusive_and_exhaustive(const std::vector<cube>& conditions) {
  // Names become small numbers, and each cube a row of signs: 0 absent, 1
  // positive, -1 negated.
  std::map<std::string, int> number;
  for (const cube& c : conditions) {
    for (const literal& l : c) number.emplace(l.name, static_cast<int>(number.size()));
  }
  std::vector<std::vector<std::pair<int, int>>> literals(conditions.size());
  std::vector<std::vector<signed char>> signs(conditions.size(),
                                              std::vector<signed char>(number.size(), 0));
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    for (const literal& l : conditions[i]) {
      const int v = number[l.name];
      const int sign = l.positive ? 1 : -1;
      literals[i].emplace_back(v, sign);
      signs[i][v] = static_cast<signed char>(sign);
    }
  }
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    for (std::size_t j = i + 1; j < conditions.size(); ++j) {
      bool opposed = false;
      for (const auto& [v, sign] : literals[j]) {
        if (signs[i][v] == -sign) {
          opposed = true;
          break;
        }
      }
      if (!opposed) return false;
    }
  }
  long double share = 0;
  for (const cube& c : conditions) share += std::ldexp(1.0L, -static_cast<int>(c.size()));
  return std::fabs(share - 1.0L) < 1e-12L;
}

}  // namespace zel::testing_conditions
