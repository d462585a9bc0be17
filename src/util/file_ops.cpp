/*
 * Removes a path with std::remove, reading errno at once on failure and clearing the reason on
 * success.
 */
#include "util/file_ops.h"

#include <cerrno>
#include <cstdio>

#include "util/platform.h"

namespace zel {

bool remove_file(const String& path, String& reason) {
  if (std::remove(path.c_str()) != 0) {
    reason = platform::error_text(errno);
    return false;
  }
  reason.clear();
  return true;
}

}  // namespace zel
