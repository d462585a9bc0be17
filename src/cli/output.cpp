/*
 * Hands a callback a block writer opened on standard output or on a path; the callback runs only
 * after a successful open, and closing decides the result.
 */
#include "cli/output.h"

#include <ostream>

namespace zel::cli {

bool write_output(const String& path, std::ostream& standard_output,
                  const std::function<void(block_writer&)>& write, String* reason) {
  block_writer writer;
  if (path == kStandardOutput) {
    writer.open(standard_output);
  } else if (!writer.open(path, write_options::safe(), reason)) {
    return false;
  }
  write(writer);
  return writer.close(reason);
}

}  // namespace zel::cli
