// The library's ordered lists of values (list_int, list_long, list_String):
// plain vectors, so appending n values costs O(n) overall.
#pragma once

#include <string>
#include <vector>

namespace zel {

using String = std::string;
using list_int = std::vector<int>;
using list_long = std::vector<long>;
using list_String = std::vector<String>;

}  // namespace zel
