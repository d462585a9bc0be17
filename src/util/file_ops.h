// Removing a file named by the library's users. Failures are answered with the
// operating system's reason, never thrown. (Files are written by the block
// writer, block_writer.h.)
#pragma once

#include "util/lists.h"

namespace zel {

// Removes the file at path (a symbolic link itself, not its target). True on
// success; otherwise false with the system's reason.
bool remove_file(const String& path, String& reason);

}  // namespace zel
