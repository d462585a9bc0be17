// Test support: building the lines of a report for the viewer and its filters.
#pragma once

#include <string>

#include "util/lists.h"

namespace zel::testing {

// n rows: the prefix followed by 1, 2, ... n.
inline list_String rows(int n, const String& prefix) {
  list_String lines;
  for (int i = 1; i <= n; ++i) lines.push_back(prefix + std::to_string(i));
  return lines;
}

// The lines of a followed by those of b.
inline list_String operator+(list_String a, const list_String& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace zel::testing
