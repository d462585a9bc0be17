// Internal to the container's implementation files (the .cpp files named in
// container.h's banners): the index checks and the misuse report that every
// reader by index shares. Not for users of the container.
#pragma once

#include <string>

#include "util/lists.h"

namespace zel::container_internal {

template <typename Table>
bool in_table(const Table& table, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < table.size();
}

// How a reader reports an index that names no element: two lines on the
// error stream, "PROBLEME DANS L'UTILISATION DE " and the quoted operation,
// then the detail: before, the index and after; or, when after is null,
// before alone.
struct misuse {
  const char* operation;  // quoted as the report shows it: "'nom_etat()'"
  const char* before;
  const char* after = nullptr;
};

void report_misuse(const misuse& m, int i);

// table[i] read through read, or fallback once the misuse is reported.
template <typename Result, typename Table, typename Read>
Result read_at(const Table& table, int i, const misuse& m, Result fallback, Read read) {
  if (!in_table(table, i)) {
    report_misuse(m, i);
    return fallback;
  }
  return read(table[static_cast<std::size_t>(i)]);
}

// The first element whose nom() is nom; -1 when there is none.
template <typename Table>
int first_with_name(const Table& table, const String& nom) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].nom() == nom) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace zel::container_internal
