#include "model/number_format.h"

#include <charconv>

namespace zel {

void append_int(std::string& out, long long v) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, result.ptr);
}

void append_double(std::string& out, double v) {
  // The general format with precision 6 is printf's "%g", which is what the
  // stream's num_put uses for a double under default flags; to_chars never
  // looks at the C or C++ locale.
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
  out.append(buffer, result.ptr);
}

}  // namespace zel
